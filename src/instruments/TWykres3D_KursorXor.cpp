// The live cursor of the map chart. There is no XOR pen on a backing store: the
// cursor's lines are XORed into copies of the strips they cross while the
// paint event shows them, so "drawing twice erases" becomes "the strip is shown
// again from the buffer".
#include "KolorWin.h"
#include "TSiatkaKorekty.h"
#include "TSterownik.h"
#include "TWykres3D.h"

#include <QPainter>

namespace {

QRect Pas(const wykres3d::TLinia& l) {
    // The pen is 2 wide: the strip takes a margin on every side.
    return QRect(QPoint(l.A.X, l.A.Y), QPoint(l.B.X, l.B.Y)).normalized().adjusted(-2, -2, 2, 2);
}

} // namespace

void TWykres3D::KursorZRamki(std::span<const std::uint8_t> ramka) {
    if (!Sterownik) return;
    const TObrazyWykresu o = Sterownik->ObrazyWykresu();
    const auto p = wykres3d::PolozenieKursora(*this, o, ramka);
    if (!p) return;
    if (wykres3d::InnyKursor(*this, *p)) {
        if (KursorCzas != -1) RysujKursorXor();
        wykres3d::UstawKursor(*this, *p);
        RysujKursorXor();
    }
    if (PodswietlenieKursora == 0) {
        if (sgridKorekty && sgridKorekty->isVisible()) {
            if (KursorSiatkiKolumna != -1) KursorWTabeli();
            KursorSiatkiKolumna = p->Obroty;
            KursorSiatkiWiersz = wykres3d::WierszKrzyza(o, *p);
            KursorWTabeli();
        }
    } else if (p->Komorka != KomorkaKursora) {
        PrzesunKomorkeKursora(p->Komorka);
    }
}

void TWykres3D::PrzesunKomorkeKursora(wykres3d::TPunkt komorka) {
    const wykres3d::TPunkt stara = KomorkaKursora;
    KomorkaKursora = {-1, -1};
    OdswiezKomorke(stara.X, stara.Y);
    KomorkaKursora = komorka;
    OdswiezKomorke(KomorkaKursora.X, KomorkaKursora.Y);
    // A table drawn in the chart's static picture carries the highlight
    // there, so only then is it laid out again; the correction grid shows it
    // in its own two cells. No pending message is run here, the next frame
    // finds the chart as it left it.
    if (TabelaWidoczna) {
        PrzeliczUklad();
        Rysuj();
    }
}

void TWykres3D::RysujKursorXor() {
    for (const wykres3d::TLinia& l : wykres3d::LinieKursora(*this))
        update(Pas(l));
}

void TWykres3D::KursorWTabeli() {
    KursorSiatkiKolumna = std::clamp(KursorSiatkiKolumna, 12, 254);
    KursorSiatkiWiersz = std::clamp(KursorSiatkiWiersz, 1, 99);
    if (auto* s = qobject_cast<TSiatkaKorekty*>(sgridKorekty.data())) s->Krzyz()->update();
}

void TWykres3D::RysujKrzyzSiatki(QPainter& p) {
    if (!sgridKorekty || KursorSiatkiKolumna == -1 || PodswietlenieKursora != 0) return;
    p.setPen(QPen(KolorWin(KolorKursora), 2));
    for (const wykres3d::TLinia& l : wykres3d::LinieKrzyza(*this, sgridKorekty->height()))
        p.drawLine(l.A.X, l.A.Y, l.B.X, l.B.Y);
}

void TWykres3D::OdswiezKomorke(int kolumna, int wiersz) {
    if (!sgridKorekty || !sgridKorekty->isVisible() || kolumna < 0 ||
        kolumna + 1 >= sgridKorekty->columnCount())
        return;
    const int w = sgridKorekty->rowCount() - wiersz - 1;
    if (w <= 0 || w >= sgridKorekty->rowCount()) return;
    sgridKorekty->update(sgridKorekty->model()->index(w, kolumna + 1));
}
