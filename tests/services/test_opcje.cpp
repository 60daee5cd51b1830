/*
 * Exercises the option store that keeps its values in an ini file under a folder: reading that
 * stores the default, healing a value of the wrong type, deleting, the full set of defaults
 * written on a first read, window geometry saved and restored, and how file writes are batched.
 * The Opcje fixture opens a store on its own QTemporaryDir under the current-user root and the
 * program's option key. Tests that need a fresh file for each case make their own temporary
 * folder. The store's destructor saves the attached window's geometry, so a FakeOkno must outlive
 * the store or be detached with OdlaczOkno. A few free tests check DopasujDoObszaru, the machine
 * GUID read from a file, version info and the documents folder.
 */
#include "CzekajAz.h"
#include "Narzedzia.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Plain fields back every TGeometriaOkna call, so a test can set the rectangle, the maximized
// flag, the screen size and the free area directly and read back what the store did to them.
class FakeOkno : public TGeometriaOkna {
public:
    QRect r{100, 50, 800, 600};
    bool max = false;
    QSize ekran{1920, 1080};
    // The free area is 40 pixels shorter than the screen. The fitting test therefore expects
    // heights clamped to 1040, not 1080.
    QRect obszar{0, 0, 1920, 1040}; // a panel along the bottom
    QRect Polozenie() const override { return r; }
    bool Zmaksymalizowane() const override { return max; }
    QSize RozmiarEkranu() const override { return ekran; }
    QRect ObszarEkranu() const override { return obszar; }
    // UstawPozycje moves without resizing and UstawRozmiar resizes while keeping the top-left
    // corner, so a restored position and a restored size can be checked apart.
    void UstawPozycje(int l, int t) override { r.moveTo(l, t); }
    void UstawRozmiar(int w, int h) override { r.setSize({w, h}); }
    void Maksymalizuj() override { max = true; }
};

struct Opcje : ::testing::Test {
    QTemporaryDir dir;
    // A failed OtworzKlucz is recorded as a test failure, but the store is still returned, so the
    // test goes on.
    std::unique_ptr<TOpcjeProgramuRejestr> Otworz() {
        auto o = std::make_unique<TOpcjeProgramuRejestr>(dir.path());
        o->UstawRootKey(TOpcjeProgramuRejestr::TKluczGlowny::BiezacyUzytkownik);
        EXPECT_TRUE(o->OtworzKlucz(KluczOpcjiProgramu));
        return o;
    }
    void Przywroc(TOpcjeProgramuRejestr& o, FakeOkno& okno) {
        o.PrzywrocPolozenieOkna(&okno, "3", "2", "7", "8", "9", "10");
    }
};

} // namespace

TEST_F(Opcje, FreshStoreAfterOneReadHoldsExactlyTheDefaults) {
    auto o = Otworz();
    // The folder passed here becomes the default of the three text options "12", "13" and "14", as
    // the loop below checks.
    const TOpcjeProgramu w = WczytajOpcjeProgramu(*o, "/docs/Dornalt System");
    EXPECT_EQ(w.Jezyk, 2);
    EXPECT_TRUE(w.PotwierdzZamkniecie);
    EXPECT_EQ(w.FolderUstawien, "/docs/Dornalt System");

    auto& r = o->Rejestr();
    QStringList oczekiwane;
    // Each definition must be stored as its default in raw form: integers as unsigned, booleans as
    // 1 or 0, and texts as given, except that the folder options hold the folder passed in.
    for (const TDefinicjaOpcji& d : DefinicjeOpcji()) {
        oczekiwane << d.Nazwa;
        switch (d.Typ) {
        case TTypOpcji::Int:
            EXPECT_EQ(r.readInteger(d.Nazwa), quint32(d.Domyslna.toInt())) << d.Nazwa.toStdString();
            break;
        case TTypOpcji::Bool:
            EXPECT_EQ(r.readInteger(d.Nazwa), d.Domyslna.toBool() ? 1u : 0u) << d.Nazwa.toStdString();
            break;
        case TTypOpcji::Tekst: {
            const bool folder = d.Nazwa == "12" || d.Nazwa == "13" || d.Nazwa == "14";
            EXPECT_EQ(r.readString(d.Nazwa), folder ? "/docs/Dornalt System" : d.Domyslna.toString())
                << d.Nazwa.toStdString();
            break;
        }
        }
    }
    // Comparing the sorted name lists proves that the read wrote exactly one value per definition.
    // The geometry names "7" to "10" only appear once a window's geometry is saved.
    QStringList zapisane = r.valueNames();
    zapisane.sort();
    oczekiwane.sort();
    EXPECT_EQ(zapisane, oczekiwane); // nothing more, nothing less: no geometry values
}

TEST_F(Opcje, ReadCreatesThenKeepsStoredValue) {
    auto o = Otworz();
    // A missing value is created with the default passed in. That is why the second read, with
    // false as the default, still returns the true stored by the first.
    EXPECT_TRUE(o->CzytajBool("4", true));
    EXPECT_EQ(o->Rejestr().readInteger("4"), 1u);
    EXPECT_TRUE(o->CzytajBool("4", false));
    o->ZapiszBool("4", false);
    EXPECT_FALSE(o->CzytajBool("4", true));
    o->ZapiszInt("16", 7); // any non-zero integer reads as true
    EXPECT_TRUE(o->CzytajBool("16", false));
    // The same holds for texts: the second read returns "FT1234" stored by the first, not the new
    // default.
    EXPECT_EQ(o->CzytajTekst("17", "FT1234"), "FT1234");
    EXPECT_EQ(o->CzytajTekst("17", "other"), "FT1234");
}

TEST_F(Opcje, ValueOfWrongTypeHealsToTheDefault) {
    auto o = Otworz();
    // A text stored where an integer is read gives the default 2 and replaces the stored value
    // with it. The text and boolean reads below heal the same way, so "yes" becomes 1.
    o->ZapiszTekst("0", "English");
    EXPECT_EQ(o->CzytajInt("0", 2), 2);
    EXPECT_EQ(o->Rejestr().readInteger("0"), 2u);
    o->ZapiszInt("12", 5);
    EXPECT_EQ(o->CzytajTekst("12", "/docs"), "/docs");
    o->ZapiszTekst("15", "yes");
    EXPECT_TRUE(o->CzytajBool("15", true));
    EXPECT_EQ(o->Rejestr().readInteger("15"), 1u);
}

TEST_F(Opcje, DeleteValueAndEverything) {
    auto o = Otworz();
    WczytajOpcjeProgramu(*o, "/d");
    // After UsunWartosc the name is gone, so the next read falls back to the default 50.
    o->UsunWartosc("11");
    EXPECT_FALSE(o->CzyIstnieje("11"));
    EXPECT_EQ(o->CzytajInt("11", 50), 50);
    o->ZapiszInt("0", 3);
    // UsunWszystko leaves the key with no values at all. A read of every option afterwards starts
    // again from the defaults, with language 2.
    o->UsunWszystko();
    EXPECT_TRUE(o->Rejestr().valueNames().isEmpty());
    EXPECT_EQ(WczytajOpcjeProgramu(*o, "/d").Jezyk, 2);
}

TEST_F(Opcje, WindowGeometryRoundTrips) {
    struct Przypadek {
        const char* opis;
        bool polozenie, rozmiar, maxPrzyZamknieciu;
        QRect oczekiwany;
        bool oczekiwanyMax;
    };
    // Each case says whether position and size are remembered and whether the window is maximized
    // at shutdown, then gives what a window starting at 0,0 640x480 should become. "position only"
    // takes the saved 30,40 but keeps 640x480. "maximized at shutdown" keeps the starting
    // rectangle and sets the maximized flag.
    const Przypadek przypadki[] = {
        {"nothing remembered", false, false, false, {0, 0, 640, 480}, false},
        {"position only", true, false, false, {30, 40, 640, 480}, false},
        {"size only", false, true, false, {0, 0, 900, 700}, false},
        {"both", true, true, false, {30, 40, 900, 700}, false},
        {"maximized at shutdown", false, true, true, {0, 0, 640, 480}, true},
    };
    for (const Przypadek& p : przypadki) {
        QTemporaryDir d;
        {
            FakeOkno okno; // outlives the store, whose destructor saves its geometry
            TOpcjeProgramuRejestr o(d.path());
            o.OtworzKlucz(KluczOpcjiProgramu);
            // A first restore on an empty file writes the two switches "2" and "3" but no position
            // value "7".
            o.PrzywrocPolozenieOkna(&okno, "3", "2", "7", "8", "9", "10");
            EXPECT_TRUE(o.Rejestr().valueExists("2") && o.Rejestr().valueExists("3")) << p.opis;
            EXPECT_FALSE(o.Rejestr().valueExists("7")) << p.opis;
            // The switches set here decide which values the destructor writes when the block
            // closes.
            o.UstawPamietaniePolozenia(p.polozenie);
            o.UstawPamietanieRozmiaru(p.rozmiar);
            okno.r = {30, 40, 900, 700};
            okno.max = p.maxPrzyZamknieciu;
            // The destructor saves the geometry while the window still exists.
        }
        // A second store on the same folder sees only what the first one's destructor wrote.
        TOpcjeProgramuRejestr o(d.path());
        o.OtworzKlucz(KluczOpcjiProgramu);
        EXPECT_EQ(o.Rejestr().valueExists("7"), p.polozenie) << p.opis;
        EXPECT_EQ(o.Rejestr().valueExists("9"), p.rozmiar) << p.opis;
        FakeOkno okno;
        okno.r = {0, 0, 640, 480};
        o.PrzywrocPolozenieOkna(&okno, "3", "2", "7", "8", "9", "10");
        EXPECT_EQ(o.CzyPamietacPolozenie(), p.polozenie);
        EXPECT_EQ(o.CzyPamietacRozmiar(), p.rozmiar);
        EXPECT_EQ(okno.max, p.oczekiwanyMax) << p.opis;
        EXPECT_EQ(okno.r, p.oczekiwany) << p.opis;
        // okno is declared after o and is destroyed first. Detaching it keeps o's destructor from
        // saving through a window that no longer exists.
        o.OdlaczOkno();
    }
}

// Stored geometry comes from a file anyone can edit: a size the screen cannot
// hold, or a position off every screen, is fitted to the screen's free area
// before the window takes it, and never written back.
TEST_F(Opcje, StoredGeometryIsFittedToTheScreen) {
    struct Przypadek {
        const char* opis;
        quint32 lewo, gora, szerokosc, wysokosc;
        QRect oczekiwany;
    };
    // Traces against a 1920x1040 free area: a width of 0x7fffffff shrinks to 1920 and the left
    // edge moves to 0. A huge left edge becomes 1920 - 900 = 1020. 0xFFFFFC18 and 0xFFFFFFFF, read
    // as signed 32-bit, are -1000 and -1, so both edges are clamped to 0. A height of 1080 shrinks
    // to 1040 and the top goes to 0. A zero size grows to 1x1.
    const Przypadek przypadki[] = {
        {"fits as stored", 30, 40, 900, 700, {30, 40, 900, 700}},
        {"huge width", 30, 40, 0x7fffffff, 700, {0, 40, 1920, 700}},
        {"huge left", 0x7fffffff, 40, 900, 700, {1020, 40, 900, 700}},
        {"negative left and top", 0xFFFFFC18, 0xFFFFFFFF, 900, 700, {0, 0, 900, 700}},
        {"taller than the free area", 30, 500, 900, 1080, {30, 0, 900, 1040}},
        {"zero size", 30, 40, 0, 0, {30, 40, 1, 1}},
    };
    for (const Przypadek& p : przypadki) {
        QTemporaryDir d;
        {
            TOpcjeProgramuRejestr o(d.path());
            o.OtworzKlucz(KluczOpcjiProgramu);
            // Both switches are set and the four values are written raw through Rejestr(), so the
            // restore meets them exactly as stored.
            o.ZapiszBool("3", true);
            o.ZapiszBool("2", true);
            o.Rejestr().writeInteger("7", p.lewo);
            o.Rejestr().writeInteger("8", p.gora);
            o.Rejestr().writeInteger("9", p.szerokosc);
            o.Rejestr().writeInteger("10", p.wysokosc);
        }
        {
            FakeOkno okno;
            TOpcjeProgramuRejestr o(d.path());
            o.OtworzKlucz(KluczOpcjiProgramu);
            // PrzywrocPolozenieOkna returns true here, where both switches are on and all four
            // values exist.
            EXPECT_TRUE(o.PrzywrocPolozenieOkna(&okno, "3", "2", "7", "8", "9", "10")) << p.opis;
            EXPECT_FALSE(okno.max) << p.opis;
            EXPECT_EQ(okno.r, p.oczekiwany) << p.opis;
            // The window grows past the screen (a window manager allows it): the
            // size written back is still one the screen can hold.
            okno.r.setSize({5000, 4000});
        }
        // In every case the size saved after the window grew to 5000x4000 is the free area,
        // 1920x1040.
        TOpcjeProgramuRejestr o(d.path());
        o.OtworzKlucz(KluczOpcjiProgramu);
        EXPECT_EQ(o.Rejestr().readInteger("9"), 1920u) << p.opis;
        EXPECT_EQ(o.Rejestr().readInteger("10"), 1040u) << p.opis;
    }
}

TEST(OpcjeGeometria, WithoutAScreenNothingOverflows) {
    // With an empty area there is nothing to clamp against: width and left are capped at 1 << 20
    // (1048576), the top stays at -5 and a zero height becomes 1.
    EXPECT_EQ(DopasujDoObszaru(0x7fffffff, -5, 0x7fffffff, 0, QRect()), QRect(1 << 20, -5, 1 << 20, 1));
}

TEST(Narzedzia, MachineGuidLosesHyphens) {
    QTemporaryDir d;
    const QString plik = d.filePath("id");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("6F1A2B3C-4D5E-6F70-8192-A3B4C5D6E7F8\n");
    f.close();
    // Both the hyphens and the trailing newline are dropped from the file's text.
    EXPECT_EQ(TMachineGUID::PobierzZPliku(plik), "6F1A2B3C4D5E6F708192A3B4C5D6E7F8");
    // A file that does not exist yields an empty string.
    EXPECT_EQ(TMachineGUID::PobierzZPliku(d.filePath("none")), "");
}

TEST(Narzedzia, VersionAndDocuments) {
    TVersionInfo v;
    EXPECT_FALSE(v.PobierzWersjePliku().isEmpty());
    // The test expects an empty text when FileVersion is asked of /bin/ls.
    EXPECT_EQ(v.PobierzWartosc("/bin/ls", "FileVersion"), "");
    // Test mode is switched on before TFolderySpecjalne is built, so both sides of the comparison
    // resolve the documents folder in the same mode.
    QStandardPaths::setTestModeEnabled(true);
    EXPECT_EQ(TFolderySpecjalne().MojeDokumenty(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// A first start reads every option and writes every default: one write of the
// file, done by the event loop once the burst is over; a later change is one
// more. What is still pending when the event loop returns is written then, and
// what the store keeps when it goes (the program's close) is written too.
TEST_F(Opcje, BurstOfDefaultsWrittenOnceAndNothingLeftPending) {
    const QString plik = dir.filePath("Dornalt/Dornalt System.ini");
    auto o = Otworz();
    auto& r = o->Rejestr();
    WczytajOpcjeProgramu(*o, "/docs/Dornalt System");
    // The 46 extra names SC_1 to SC_46 join the same burst. The count below therefore expects the
    // definitions plus 46.
    for (int kanal = 1; kanal <= 46; ++kanal)
        o->CzytajInt(QStringLiteral("SC_%1").arg(kanal), kanal);
    // Right after the burst the file does not exist yet, because the write waits for the event
    // loop.
    EXPECT_FALSE(QFile::exists(plik));
    // After the wait, the whole burst must have cost exactly one file write.
    ASSERT_TRUE(CzekajAz([&] { return !r.hasPendingChanges(); }));
    EXPECT_EQ(r.fileWrites(), 1);
    {
        // A second store reading the same folder proves that the one write holds every value.
        auto inny = std::make_unique<TOpcjeProgramuRejestr>(dir.path());
        ASSERT_TRUE(inny->OtworzKlucz(KluczOpcjiProgramu));
        EXPECT_EQ(inny->Rejestr().valueNames().size(), qsizetype(DefinicjeOpcji().size()) + 46);
    }

    o->ZapiszInt("0", 3);
    o->ZapiszBool("4", false);
    EXPECT_TRUE(r.hasPendingChanges());
    // The zero-delay quit makes exec return after one pass. The two changes above must end up as
    // the single second write.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_FALSE(r.hasPendingChanges());
    EXPECT_EQ(r.fileWrites(), 2);

    o->ZapiszInt("0", 4);
    // reset destroys the store while "0" = 4 is still pending. The new store reads 4, so the
    // destructor wrote it, and the "4" = false from before is still on disk.
    o.reset();
    auto po = Otworz();
    EXPECT_EQ(po->CzytajInt("0", 2), 4);
    EXPECT_FALSE(po->CzytajBool("4", true));
}
