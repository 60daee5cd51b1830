#include "TlumaczFormularz.h"
#include "ZipArchive.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

// Stand-ins for the instrument controls, with the contract the translation uses.
class TKontrolkaNastaw : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int IdNastawy MEMBER IdNastawy)
    Q_PROPERTY(int RodzajUkladu MEMBER RodzajUkladu)
public:
    using QWidget::QWidget;
    // Declared as Q_PROPERTY MEMBERs, these ids can be read through the property system without
    // knowing this class.
    int IdNastawy = 0, RodzajUkladu = 0;
    QString Nazwa, PodpowiedzPrzycisku;
public slots:
    // As slots, these setters can be called by name through the meta-object system.
    void UstawNazwe(const QString& t) { Nazwa = t; }
    void UstawPodpowiedzPrzycisku(const QString& t) { PodpowiedzPrzycisku = t; }
};

class TKontrolkaPB : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int IdParametru MEMBER IdParametru)
public:
    using QWidget::QWidget;
    int IdParametru = 0;
    QString PodpowiedzNazwy;
public slots:
    void UstawPodpowiedzNazwy(const QString& t) { PodpowiedzNazwy = t; }
};

namespace {

// The module is built on the first call and reused afterwards. If loading fails, gotowy stays
// false and the next call tries again.
TModulJezyka* Jezyk() {
    static TModulJezyka j;
    static bool gotowy = false;
    if (!gotowy) {
        // Keys follow the tag: tag 1 in section [6] reads "000100", and a button with tag 2 reads
        // "000200" for its text and "000201" for its hint. The trailing blank after "RPM signal "
        // is checked below to be trimmed.
        const QString plik = "[4]\n7 = Second window\n[5]\n18 = Firmware\n"
                             "[6]\n000100 = Label\n000200 = Button\n000201 = Button hint\n"
                             "000300 = Tab\n000401 = Speed hint\n000500 = Group\n000600 = Check\n"
                             "[8]\n00100 = RPM\n00400 = Gas pressure long\n"
                             "[9]\n00300 = RPM signal \n00301 = More\n00302 = Description\n"
                             "03600 = RPM switch-over wide name\n[10]\n079 = Double click\n";
        QTemporaryDir d;
        // The archive is written to disk and read back into memory, and WczytajArchiwum takes only
        // the bytes, so the temporary folder can go when the function returns.
        auto zip = platform::ZipArchive::openFile(d.filePath("j.zip"), platform::ZipArchive::Mode::Truncate);
        zip->write("English.lng", plik.toUtf8());
        zip->commit();
        QFile f(d.filePath("j.zip"));
        f.open(QIODevice::ReadOnly);
        gotowy = j.WczytajArchiwum(2, f.readAll());
    }
    return &j;
}

QWidget* Tag(QObject* o, int tag) {
    o->setProperty("tag", tag);
    return qobject_cast<QWidget*>(o);
}

} // namespace

TEST(TlumaczFormularz, SetsTextsByClassAndTag) {
    TModulJezyka& j = *Jezyk();
    QWidget okno;
    okno.setObjectName("TFrmInne");
    // The window's own tag 7 takes its caption from section [4], key 7.
    Tag(&okno, 7);
    auto* l = new QLabel(&okno);
    Tag(l, 1);
    auto* stale = new QLabel("keep", &okno);
    // The test expects a label named PW3 to keep its text although its tag has an entry.
    stale->setObjectName("PW3");
    Tag(stale, 1);
    auto* b = new QPushButton(&okno);
    Tag(b, 2);
    auto* ukryty = new QPushButton(&okno);
    // The test expects a button with this object name to get the single character U+0667 rather
    // than the text under its tag.
    ukryty->setObjectName("btnSchowajWtr");
    Tag(ukryty, 2);
    auto* tabs = new QTabWidget(&okno);
    auto* strona = new QWidget;
    tabs->addTab(strona, "x");
    Tag(strona, 3);
    auto* t = new QToolButton(&okno);
    // Tag 4 has only the hint key "000401", so only the tool button's tooltip is checked.
    Tag(t, 4);
    auto* g = new QGroupBox(&okno);
    Tag(g, 5);
    auto* c = new QCheckBox(&okno);
    Tag(c, 6);
    auto* bezTagu = new QLabel("untouched", &okno);
    auto* brak = new QLabel(&okno);
    Tag(brak, 99);
    auto* a = new QAction(&okno);
    a->setProperty("tag", 18);
    auto* n = new TKontrolkaNastaw(&okno);
    Tag(n, 1);
    n->IdNastawy = 3;
    auto* pb = new TKontrolkaPB(&okno);
    Tag(pb, 1);
    pb->IdParametru = 1;

    TlumaczFormularz(j, &okno);
    EXPECT_EQ(okno.windowTitle(), "Second window");
    EXPECT_EQ(l->text(), "Label");
    EXPECT_EQ(stale->text(), "keep");
    EXPECT_EQ(b->text(), "Button");
    EXPECT_EQ(b->toolTip(), "Button hint");
    EXPECT_EQ(ukryty->text(), QString(QChar(0x0667)));
    EXPECT_EQ(tabs->tabText(0), "Tab");
    EXPECT_EQ(t->toolTip(), "Speed hint");
    EXPECT_EQ(g->title(), "Group");
    EXPECT_EQ(c->text(), "Check");
    EXPECT_EQ(bezTagu->text(), "untouched");
    // Tag 99 has no key "009900" in section [6], so the text shows the section and key instead.
    EXPECT_EQ(brak->text(), "[6] -009900");
    EXPECT_EQ(a->text(), "Firmware");
    // A setting with IdNastawy 3 reads section [9] keys "00300", "00301" and "00302" for its name,
    // button hint and tooltip. A parameter gets its name hint from section [10] key "079".
    EXPECT_EQ(n->Nazwa, "RPM signal");
    EXPECT_EQ(n->PodpowiedzPrzycisku, "More");
    EXPECT_EQ(n->toolTip(), "Description");
    EXPECT_EQ(pb->PodpowiedzNazwy, "Double click");
}

TEST(TlumaczFormularz, OnlyTheMainWindowTracksAndCallsBack) {
    TModulJezyka& j = *Jezyk();
    QWidget glowne;
    glowne.setObjectName("FrmGui");
    // FormaGlowna points at a stack widget and the callback captures a local. Both are cleared at
    // the end so the shared static module keeps neither for later tests.
    j.FormaGlowna = &glowne;
    int wywolania = 0;
    j.UstawOnZmianaJezyka([&] { ++wywolania; });
    for (int id : {3, 36}) {
        auto* n = new TKontrolkaNastaw(&glowne);
        Tag(n, 1);
        n->IdNastawy = id;
    }
    for (int id : {1, 4}) {
        auto* pb = new TKontrolkaPB(&glowne);
        Tag(pb, 1);
        pb->IdParametru = id;
    }
    const QString tytul = glowne.windowTitle();
    TlumaczFormularz(j, &glowne);
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(glowne.windowTitle(), tytul); // the main window's caption is its own
    // Among settings 3 and 36 and parameters 1 and 4, the widest texts are "03600" and "00400".
    EXPECT_EQ(j.NajszerszaNazwaNastawy(), "RPM switch-over wide name");
    EXPECT_EQ(j.NajdluzszaNazwaParametru(), "Gas pressure long");

    QWidget inne;
    inne.setObjectName("TFrmInne");
    auto* n = new TKontrolkaNastaw(&inne);
    Tag(n, 1);
    n->IdNastawy = 3;
    // For a form other than FormaGlowna the callback does not run and the tracked names stay as
    // they were.
    TlumaczFormularz(j, &inne);
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(j.NajszerszaNazwaNastawy(), "RPM switch-over wide name");
    j.UstawOnZmianaJezyka(nullptr);
    j.FormaGlowna = nullptr;
}

#include "test_tlumacz.moc"
