// Qt's standard dialogs in the program's language: the question box's buttons from the
// language texts in every language, the file dialog from Qt's translation where the
// system carries one, both following a language change made while the window is shown.
#include "OknoTestowe.h"
#include "TModulJezyka.h"
#include "TScope.h"
#include "TStronaNastaw.h"
#include "TStronaOscyloskopu.h"
#include "TTlumaczeniaQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testy_okna;

namespace {

struct PodpisyJezyka {
    int Numer;
    const char* Nazwa;
    QString Tak, Nie, Anuluj, Otworz;
    bool TlumaczenieQt; // Qt's own translation exists (the file dialog's labels)
};

const PodpisyJezyka Jezyki[] = {
    {2, "English", "Yes", "No", "Cancel", "Open", false},
    {3, "Russian", QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена"),
     QStringLiteral("Открыть"), true},
    {6, "Turkish", QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal"),
     QStringLiteral("Aç"), true},
    {8, "Thai", QStringLiteral("ใช่"), QStringLiteral("ไม่ใช่"), QStringLiteral("ยกเลิก"), QStringLiteral("เปิด"),
     false},
};

// Runs `obsluz` on the first modal dialog of type D once it is open; the handler closes it.
template <class D> void GdyOtwarte(std::function<void(D*)> obsluz) {
    auto* zegar = new QTimer;
    zegar->setInterval(10);
    QObject::connect(zegar, &QTimer::timeout, [zegar, obsluz] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        zegar->stop();
        zegar->deleteLater();
        obsluz(d);
    });
    zegar->start();
}

void WybierzJezykZMenu(TFrmGui& f, int numer) {
    for (QAction* a : f.Komponenty().menuJezyk->actions())
        if (a->property("numerJezyka").toInt() == numer) a->trigger();
    ASSERT_EQ(f.Jezyk()->IdJezyka(), numer);
    // Installing a translator posts the change to every window.
    QApplication::processEvents();
}

struct PodpisyPytania {
    QString Tak, Nie, Anuluj;
};

PodpisyPytania OtworzPytanie(TFrmGui& f) {
    PodpisyPytania w;
    GdyOtwarte<QMessageBox>([&w](QMessageBox* m) {
        w.Tak = m->button(QMessageBox::Yes)->text();
        w.Nie = m->button(QMessageBox::No)->text();
        w.Anuluj = m->button(QMessageBox::Cancel)->text();
        m->button(QMessageBox::Cancel)->click();
    });
    TPytajacyOkna pytajacy;
    EXPECT_EQ(pytajacy.PytanieTakNieAnuluj(&f, f.StanOkna().TytulProduktu, QStringLiteral("?")),
              TPytajacy::TOdpowiedz::Anuluj);
    return w;
}

struct PodpisyPliku {
    QString SzukajW, NazwaPliku, Otworz, Anuluj;
};

PodpisyPliku OtworzDialogPliku(TFrmGui& f, const QString& folder) {
    PodpisyPliku w;
    GdyOtwarte<QFileDialog>([&w](QFileDialog* d) {
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("lookInLabel"))) w.SzukajW = l->text();
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("fileNameLabel"))) w.NazwaPliku = l->text();
        if (auto* b = d->findChild<QDialogButtonBox*>()) {
            if (QPushButton* p = b->button(QDialogButtonBox::Open)) w.Otworz = p->text();
            if (QPushButton* p = b->button(QDialogButtonBox::Cancel)) w.Anuluj = p->text();
        }
        d->reject();
    });
    TParametryDialoguPliku p;
    p.Tytul = QStringLiteral("Open file");
    p.Folder = folder;
    p.Filtr = QStringLiteral("Settings files (*.dSet)|*.dSet");
    EXPECT_TRUE(f.WybierzPlikDoOdczytu(p).isEmpty());
    return w;
}

} // namespace

// Every language switched to while the window is shown, then back to English: each
// dialog opened after a switch speaks the new language.
TEST(DialogiStandardowe, PytanieIDialogPlikuWJezykuProgramu) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.show();
    std::vector<PodpisyJezyka> kolejnosc(std::begin(Jezyki), std::end(Jezyki));
    kolejnosc.push_back(Jezyki[0]);
    for (const PodpisyJezyka& j : kolejnosc) {
        SCOPED_TRACE(j.Nazwa);
        WybierzJezykZMenu(f, j.Numer);

        const PodpisyPytania pytanie = OtworzPytanie(f);
        EXPECT_EQ(pytanie.Tak.toStdString(), j.Tak.toStdString());
        EXPECT_EQ(pytanie.Nie.toStdString(), j.Nie.toStdString());
        EXPECT_EQ(pytanie.Anuluj.toStdString(), j.Anuluj.toStdString());

        const PodpisyPliku plik = OtworzDialogPliku(f, o.Katalog.path());
        EXPECT_EQ(plik.Otworz.toStdString(), j.Otworz.toStdString());
        EXPECT_EQ(plik.Anuluj.toStdString(), j.Anuluj.toStdString());
        ASSERT_FALSE(plik.SzukajW.isEmpty());
        // Without Qt's translation (Thai) the labels stay as Qt writes them.
        EXPECT_EQ(plik.SzukajW != QStringLiteral("Look in:"), j.TlumaczenieQt) << plik.SzukajW.toStdString();
        EXPECT_EQ(plik.NazwaPliku != QStringLiteral("File &name:"), j.TlumaczenieQt)
            << plik.NazwaPliku.toStdString();
    }
}

// A dialog already open when the language changes takes the new captions.
TEST(DialogiStandardowe, OtwartyDialogZmieniaPodpisyZJezykiem) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.show();
    QFileDialog d(&f, QString(), o.Katalog.path());
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.show();
    auto* przyciski = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(przyciski, nullptr);
    QPushButton* anuluj = przyciski->button(QDialogButtonBox::Cancel);
    ASSERT_NE(anuluj, nullptr);
    EXPECT_EQ(anuluj->text(), QStringLiteral("Cancel"));
    WybierzJezykZMenu(f, 3);
    QTRY_COMPARE(anuluj->text(), QStringLiteral("Отмена"));
    WybierzJezykZMenu(f, 8);
    QTRY_COMPARE(anuluj->text(), QStringLiteral("ยกเลิก"));
}

// Translating the window again in the same language (a reconnection does) installs
// nothing anew: no change is sent to the windows.
TEST(DialogiStandardowe, TenSamJezykNieWysylaZmiany) {
    TModulJezyka jezyk;
    ASSERT_TRUE(jezyk.WczytajJezyk(6));
    TTlumaczeniaQt t;
    t.Zastosuj(jezyk);
    EXPECT_TRUE(t.MaTlumaczenieQt());
    QWidget w;
    struct Licznik : QObject {
        int Zmiany = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            Zmiany += e->type() == QEvent::LanguageChange;
            return false;
        }
    } licznik;
    w.installEventFilter(&licznik);
    QApplication::processEvents();
    licznik.Zmiany = 0;
    t.Zastosuj(jezyk);
    QApplication::processEvents();
    EXPECT_EQ(licznik.Zmiany, 0);
    ASSERT_TRUE(jezyk.WczytajJezyk(8));
    t.Zastosuj(jezyk);
    EXPECT_FALSE(t.MaTlumaczenieQt());
    QApplication::processEvents();
    EXPECT_GT(licznik.Zmiany, 0);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("ใช่"));
}

TEST(DialogiStandardowe, KazdyJezykMaPodpisyPrzyciskow) {
    for (const PodpisyJezyka& j : Jezyki) {
        TModulJezyka jezyk;
        ASSERT_TRUE(jezyk.WczytajJezyk(j.Numer)) << j.Nazwa;
        const TTlumaczeniaQt::TPodpisy p = TTlumaczeniaQt::PodpisyPrzyciskow(jezyk);
        EXPECT_EQ(p.size(), 8u) << j.Nazwa;
        for (const auto& [zrodlo, podpis] : p)
            EXPECT_FALSE(podpis.isEmpty()) << j.Nazwa << " " << zrodlo.second.toStdString();
    }
}

// --- Replacing a file ---

namespace {

struct ZapisNaIstniejacy {
    const char* Nazwa;
    const char* Wpisany; // the name typed into the dialog
    const char* Plik;    // the file there already, which the save replaces
    bool PytaProgram;    // the program asks its own overwrite question
};

void PrintTo(const ZapisNaIstniejacy& z, std::ostream* os) {
    *os << z.Nazwa;
}

class ZapisNaIstniejacyPlik : public ::testing::TestWithParam<ZapisNaIstniejacy> {};

} // namespace

// A save over an existing file asks once whether to replace it, about the file
// written: the program's own question for settings and recordings, the
// dialog's for CSV files and pictures, also for a picture's name typed without
// its extension. Only a picture's name with an extension of another kind, which
// the dialog cannot know is to be replaced, gets the program's question.
TEST_P(ZapisNaIstniejacyPlik, PytanieORaz) {
    const ZapisNaIstniejacy& z = GetParam();
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TStronaOscyloskopu& s = *f.Strony().Oscyloskopu;
    o.Informacje([](TInformacjeSterownik& i) {
        i.UkladRamki = 8;
        i.RozmiarRamki = 128;
        i.OkresProbkowania = 100;
    });
    s.UstawKanalyOscyloskopu(0, false);
    std::vector<std::uint8_t> ramka(128, 0);
    ramka[7] = 10;
    ramka[18] = 16;
    for (int i = 0; i < 4; ++i)
        s.DodajRamke(TOscyloskop::Glowny, ramka, false);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    const QString plik = o.Katalog.filePath(QString::fromLatin1(z.Plik));
    const QString wpisany = o.Katalog.filePath(QString::fromLatin1(z.Wpisany));
    {
        QFile stary(plik);
        ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
        stary.write("old");
    }
    o.Pytajacy.Pytania.clear();
    o.Pytajacy.Odpowiedz = true;

    // Every box Qt opens while the dialog is up is counted and answered Yes.
    int pytaniaQt = 0;
    QPointer<QMessageBox> ostatnie;
    QTimer straz;
    straz.setInterval(10);
    QObject::connect(&straz, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible() || m == ostatnie) return;
        ostatnie = m;
        ++pytaniaQt;
        m->button(QMessageBox::Yes)->click();
    });
    straz.start();
    bool otwarty = false;
    GdyOtwarte<QFileDialog>([&](QFileDialog* d) {
        otwarty = true;
        d->selectFile(wpisany);
        auto* przyciski = d->findChild<QDialogButtonBox*>();
        ASSERT_NE(przyciski, nullptr);
        przyciski->button(QDialogButtonBox::Save)->click();
        if (d->isVisible()) d->reject(); // the replacement was refused
    });

    const QString rodzaj = QFileInfo(plik).suffix();
    if (rodzaj == u"dSet")
        f.Strony().Nastaw->menuZapiszUstawieniaClick();
    else if (rodzaj == u"dScope")
        s.spdbtnScopeZapiszClick();
    else if (rodzaj == u"csv")
        s.spdbtnScopeExportCSVClick();
    else
        s.spdbtnScopeObrazClick();
    straz.stop();

    ASSERT_TRUE(otwarty);
    EXPECT_EQ(pytaniaQt, z.PytaProgram ? 0 : 1);
    std::vector<std::string> oczekiwane;
    if (z.PytaProgram) oczekiwane.push_back("P:" + f.Jezyk()->Komunikat(1).toStdString());
    EXPECT_EQ(o.Pytajacy.Teksty(), oczekiwane);
    QFile nowy(plik);
    ASSERT_TRUE(nowy.open(QIODevice::ReadOnly));
    EXPECT_NE(nowy.readAll(), QByteArray("old")); // replaced, as the user answered
    if (wpisany != plik) {
        EXPECT_FALSE(QFile::exists(wpisany));
    }
}

INSTANTIATE_TEST_SUITE_P(Zapisy, ZapisNaIstniejacyPlik,
                         ::testing::Values(ZapisNaIstniejacy{"Ustawienia", "stare.dSet", "stare.dSet", true},
                                           ZapisNaIstniejacy{"Nagranie", "stare.dScope", "stare.dScope", true},
                                           ZapisNaIstniejacy{"Csv", "stare.csv", "stare.csv", false},
                                           ZapisNaIstniejacy{"Obraz", "stary.bmp", "stary.bmp", false},
                                           ZapisNaIstniejacy{"ObrazJpeg", "stary.jpeg", "stary.jpeg", false},
                                           ZapisNaIstniejacy{"ObrazBezRozszerzenia", "stary", "stary.jpeg", false},
                                           ZapisNaIstniejacy{"ObrazInnegoRodzaju", "stary.v2", "stary.v2.jpeg",
                                                             true}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });
