/*
 * Holds the program's option table and reads every option into one TOpcjeProgramu. The definition
 * list is built once, on the first call, and then shared. WczytajOpcjeProgramu reads each option
 * through the registry store, and any value that is absent is written back with its default. Names
 * and defaults appear both in the table and in the TOpcjeProgramu field initializers, so a change
 * must be made in both places.
 */
#include "TOpcjeProgramu.h"

#include "TOpcjeProgramuRejestr.h"

const std::vector<TDefinicjaOpcji>& DefinicjeOpcji() {
    // A function-local static built by a lambda is initialized once, on the first call, and every
    // later call returns that same vector.
    static const std::vector<TDefinicjaOpcji> definicje = [] {
        // Names, order and defaults match the reads in WczytajOpcjeProgramu and the field
        // initializers of TOpcjeProgramu; for example "11" is 50 in all three places.
        std::vector<TDefinicjaOpcji> d = {
            {QStringLiteral("0"), TTypOpcji::Int, 2},
            {QStringLiteral("1"), TTypOpcji::Int, 1},
            {QStringLiteral("2"), TTypOpcji::Bool, false},
            {QStringLiteral("3"), TTypOpcji::Bool, false},
            {QStringLiteral("4"), TTypOpcji::Bool, true},
            {QStringLiteral("5"), TTypOpcji::Bool, true},
            {QStringLiteral("6"), TTypOpcji::Bool, false},
            {QStringLiteral("11"), TTypOpcji::Int, 50},
            {QStringLiteral("12"), TTypOpcji::Tekst, QString()},
            {QStringLiteral("13"), TTypOpcji::Tekst, QString()},
            {QStringLiteral("14"), TTypOpcji::Tekst, QString()},
            {QStringLiteral("15"), TTypOpcji::Bool, true},
            {QStringLiteral("16"), TTypOpcji::Int, 1},
            {QStringLiteral("17"), TTypOpcji::Tekst, QString()},
            {QStringLiteral("18"), TTypOpcji::Bool, true},
            {QStringLiteral("19"), TTypOpcji::Bool, false},
            {QStringLiteral("25"), TTypOpcji::Int, 1},
            {QStringLiteral("26"), TTypOpcji::Int, 1},
            {QStringLiteral("27"), TTypOpcji::Bool, true},
            {QStringLiteral("30"), TTypOpcji::Tekst, QString()},
            {QStringLiteral("31"), TTypOpcji::Tekst, QString()},
            {QStringLiteral("32"), TTypOpcji::Tekst, QString()},
        };
        // Adds the seven shortcut entries "H_KEY_0" to "H_KEY_6", each with default 0, one for
        // each slot of KlawiszeSkrotu.
        for (int i = 0; i < 7; ++i)
            d.push_back({QStringLiteral("H_KEY_%1").arg(i), TTypOpcji::Int, 0});
        return d;
    }();
    return definicje;
}

TOpcjeProgramu WczytajOpcjeProgramu(TOpcjeProgramuRejestr& r, const QString& folderDanych) {
    TOpcjeProgramu o;
    // Each read passes the field's own initializer as the default, so a fresh key gets the same
    // values the struct starts with.
    o.Jezyk = r.CzytajInt(QStringLiteral("0"), o.Jezyk);
    o.TrybProgramu = r.CzytajInt(QStringLiteral("1"), o.TrybProgramu);
    o.PamietajRozmiar = r.CzytajBool(QStringLiteral("2"), o.PamietajRozmiar);
    o.PamietajPolozenie = r.CzytajBool(QStringLiteral("3"), o.PamietajPolozenie);
    o.PotwierdzZamkniecie = r.CzytajBool(QStringLiteral("4"), o.PotwierdzZamkniecie);
    o.Opcja5 = r.CzytajBool(QStringLiteral("5"), o.Opcja5);
    o.DzwiekBledow = r.CzytajBool(QStringLiteral("6"), o.DzwiekBledow);
    o.PredkoscSerwisowa = r.CzytajInt(QStringLiteral("11"), o.PredkoscSerwisowa);
    // The three folder options default to the data folder, not the empty string; a value stored as
    // an empty string is still returned empty.
    o.FolderUstawien = r.CzytajTekst(QStringLiteral("12"), folderDanych);
    o.FolderOscylogramow = r.CzytajTekst(QStringLiteral("13"), folderDanych);
    o.FolderInnych = r.CzytajTekst(QStringLiteral("14"), folderDanych);
    o.Autowyszukiwanie = r.CzytajBool(QStringLiteral("15"), o.Autowyszukiwanie);
    o.OstatniPort = r.CzytajInt(QStringLiteral("16"), o.OstatniPort);
    o.OstatniAdapter = r.CzytajTekst(QStringLiteral("17"), o.OstatniAdapter);
    o.UwagaFtdi = r.CzytajBool(QStringLiteral("18"), o.UwagaFtdi);
    o.UwagaFtdiZawsze = r.CzytajBool(QStringLiteral("19"), o.UwagaFtdiZawsze);
    o.UkladOscyloskopu = r.CzytajInt(QStringLiteral("25"), o.UkladOscyloskopu);
    o.LiniaZeraOscyloskopu = r.CzytajInt(QStringLiteral("26"), o.LiniaZeraOscyloskopu);
    o.WskaznikiLambda = r.CzytajBool(QStringLiteral("27"), o.WskaznikiLambda);
    o.ImieNazwisko = r.CzytajTekst(QStringLiteral("30"), o.ImieNazwisko);
    o.Email = r.CzytajTekst(QStringLiteral("31"), o.Email);
    o.Telefon = r.CzytajTekst(QStringLiteral("32"), o.Telefon);
    // The bound comes from the array size, so the names built here always match the table's seven
    // "H_KEY_" entries.
    for (int i = 0; i < int(o.KlawiszeSkrotu.size()); ++i)
        o.KlawiszeSkrotu[size_t(i)] = r.CzytajInt(QStringLiteral("H_KEY_%1").arg(i), 0);
    return o;
}
