/*
 * Rewrites option texts in place. In list 63 only the first item with object 1 is renamed. In list
 * 9 every item's first word gives way to the product name, and object 3 gets a fixed text.
 */
#include "NazwyProduktu.h"

#include <QString>

void NadajNazwyProduktu(int idNastawy, TListaPozycji& lista) {
    const QString produkt = QStringLiteral("Dornalt");
    if (idNastawy == 63) {
        for (TPozycjaListy& p : lista)
            if (p.Obiekt == 1) {
                p.Tekst = QStringLiteral("PRO");
                break;
            }
    } else if (idNastawy == 9) {
        // The translations start each injector option with a word that can go.
        for (TPozycjaListy& p : lista) {
            if (p.Obiekt == 3) {
                p.Tekst = produkt + QStringLiteral(" KVEL");
                continue;
            }
            const qsizetype spacja = p.Tekst.indexOf(u' ');
            // A text without a space is kept whole: "Auto" becomes the name, a space and "Auto".
            p.Tekst = produkt + u' ' + (spacja < 0 ? p.Tekst : p.Tekst.mid(spacja + 1));
        }
    }
}
