/*
 * Puts Qt's own texts and the application font into the program's language. Zastosuj builds the
 * button-caption map from the language module and does nothing when both the language and the
 * captions match what is installed. Otherwise it removes both translators, loads Qt's qtbase
 * translation for the locale when one is found, and installs a caption-only translator last, so Qt
 * asks it first. The destructor removes the translators and restores the font saved by the first
 * ZastosujCzcionke call.
 */
#include "TTlumaczeniaQt.h"

#include "TModulJezyka.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Answers Qt's standard button captions from the language texts; every other text
// is left to the translators installed before it.
class TTlumaczPrzyciskow : public QTranslator {
public:
    explicit TTlumaczPrzyciskow(TTlumaczeniaQt::TPodpisy podpisy) : Podpisy_(std::move(podpisy)) {}

    QString translate(const char* kontekst, const char* tekst, const char* /*rozroznienie*/,
                      int /*n*/) const override {
        // An empty result tells Qt this translator has no text, so the lookup falls through to the
        // earlier-installed qtbase translator or to the source text.
        if (!kontekst || !tekst) return {};
        // Lookup is by the exact (context, source) byte pair only; the disambiguation and plural
        // count are ignored, so ("QPlatformTheme", "OK") matches in every case.
        const auto it = Podpisy_.find({QByteArray(kontekst), QByteArray(tekst)});
        return it == Podpisy_.end() ? QString() : it->second;
    }
    bool isEmpty() const override { return Podpisy_.empty(); }

private:
    const TTlumaczeniaQt::TPodpisy Podpisy_;
};

} // namespace

TTlumaczeniaQt::TTlumaczeniaQt() = default;

TTlumaczeniaQt::~TTlumaczeniaQt() {
    Usun();
    // It restores only when a font was saved and the current one differs, so an unchanged font
    // sends no font-change to the widgets.
    if (CzcionkaDomyslna_ && QApplication::font() != *CzcionkaDomyslna_)
        QApplication::setFont(*CzcionkaDomyslna_);
}

QString TTlumaczeniaQt::RodzinaCzcionki(int numerJezyka) {
    // Only number 8, which KodJezyka maps to "th", gets a family; every other number keeps the
    // default face.
    return numerJezyka == 8 ? QStringLiteral("Loma") : QString();
}

void TTlumaczeniaQt::ZastosujCzcionke(int numerJezyka) {
    // The first call saves the application font, and every later call starts from that saved font,
    // so switching from Thai to another language brings back the default face instead of keeping
    // Loma.
    if (!CzcionkaDomyslna_) CzcionkaDomyslna_ = QApplication::font();
    QFont f = *CzcionkaDomyslna_;
    const QString rodzina = RodzinaCzcionki(numerJezyka);
    // A family that is not installed leaves the default face in place.
    if (!rodzina.isEmpty() && QFontDatabase::hasFamily(rodzina)) f.setFamilies({rodzina});
    if (f != QApplication::font()) QApplication::setFont(f);
}

QString TTlumaczeniaQt::KodJezyka(int numer) {
    switch (numer) {
    case 2:
        return QStringLiteral("en");
    case 3:
        return QStringLiteral("ru");
    case 6:
        return QStringLiteral("tr");
    case 8:
        return QStringLiteral("th");
    default:
        return {};
    }
}

TTlumaczeniaQt::TPodpisy TTlumaczeniaQt::PodpisyPrzyciskow(TModulJezyka& jezyk) {
    // Qt's source texts of the standard buttons and of the file dialog's accept button.
    struct Podpis {
        const char* Kontekst;
        const char* Tekst;
        int Numer;
    };
    static const Podpis podpisy[] = {
        {"QPlatformTheme", "OK", 1},  {"QPlatformTheme", "Cancel", 2}, {"QPlatformTheme", "&Yes", 3},
        {"QPlatformTheme", "&No", 4}, {"QPlatformTheme", "Open", 5},   {"QPlatformTheme", "Save", 6},
        {"QFileDialog", "&Open", 5},  {"QFileDialog", "&Save", 6},
    };
    TPodpisy w;
    for (const Podpis& p : podpisy) {
        // Numbers 5 and 6 serve both contexts, so the platform Open/Save buttons and the file
        // dialog's accept button show the same caption.
        const QString tekst = jezyk.PrzyciskStandardowy(p.Numer);
        // A language file without the text leaves the caption to Qt.
        if (!tekst.isEmpty()) w[{QByteArray(p.Kontekst), QByteArray(p.Tekst)}] = tekst;
    }
    return w;
}

void TTlumaczeniaQt::Usun() {
    // The translators are removed from the application before their objects are destroyed, so Qt
    // keeps no pointer to a deleted translator.
    if (Przyciski_) QCoreApplication::removeTranslator(Przyciski_.get());
    if (TlumaczQt_) QCoreApplication::removeTranslator(TlumaczQt_.get());
    Przyciski_.reset();
    TlumaczQt_.reset();
}

void TTlumaczeniaQt::Zastosuj(TModulJezyka& jezyk) {
    TPodpisy podpisy = PodpisyPrzyciskow(jezyk);
    const bool zainstalowane = Przyciski_ || TlumaczQt_;
    // On the first call nothing is installed, so it always goes on; later calls return early only
    // when both the language and the captions are unchanged.
    if (zainstalowane && jezyk.IdJezyka() == Jezyk_ && podpisy == Podpisy_) return;
    Usun();
    Jezyk_ = jezyk.IdJezyka();
    Podpisy_ = podpisy;

    // English is Qt's own language; a language without Qt's translation (Thai) keeps
    // Qt's English texts but the standard buttons.
    const QString kod = KodJezyka(Jezyk_);
    // For example, number 3 gives "ru", and qtbase_ru is looked for in Qt's translations folder;
    // if loading fails the translator is dropped and only the captions apply.
    if (!kod.isEmpty() && kod != u"en") {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QLocale(kod), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            TlumaczQt_ = std::move(qt);
        }
    }
    // Installed last, so asked first.
    Przyciski_ = std::make_unique<TTlumaczPrzyciskow>(std::move(podpisy));
    QCoreApplication::installTranslator(Przyciski_.get());
}
