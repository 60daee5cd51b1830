// controller-sim: a simulated controller behind a pseudo-terminal. Prints the slave
// device path on the first line of standard output, then serves until SIGINT/SIGTERM.
#include "PtyTransport.h"
#include "Symulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>

using namespace symulator;

namespace {

// Parses one --fault value of the form class:mode[:count[:ms]] and arms it on the simulator. The
// count defaults to 1 and the delay to 500 ms. For example "live:delay:3:200" delays the next
// three live-data replies by 200 ms, and "read:drop" drops one block-read reply. It returns false,
// arming nothing, when the class or mode is unknown or a count or delay is not an integer.
bool ParsujUsterke(const QString& tekst, Symulator& sym) {
    static const std::map<QString, KlasaZadania> klasy = {
        {"any", KlasaZadania::Dowolna},      {"ident", KlasaZadania::Identyfikacja},
        {"live", KlasaZadania::DaneBiezace}, {"read", KlasaZadania::Odczyt},
        {"write", KlasaZadania::Zapis},      {"command", KlasaZadania::Polecenie},
        {"obd", KlasaZadania::Obd},          {"firmware", KlasaZadania::Firmware}};
    static const std::map<QString, Usterka> rodzaje = {
        {"drop", Usterka::Pominiecie},      {"delay", Usterka::Opoznienie},
        {"checksum", Usterka::ZlaSuma},     {"start", Usterka::ZlyStart},
        {"session", Usterka::ZlaSesja},     {"stray", Usterka::NadmiaroweBajty},
        {"duplicate", Usterka::Podwojenie}, {"flood", Usterka::Zalew},
        {"hangup", Usterka::Rozlaczenie}};
    // A text without a colon gives a single part and is rejected by the size check.
    const QStringList czesci = tekst.split(':');
    if (czesci.size() < 2 || !klasy.contains(czesci[0]) || !rodzaje.contains(czesci[1])) return false;
    // ok starts true so that an absent count or delay counts as valid. Each toInt(&ok) below
    // overwrites it.
    bool ok = true;
    const int razy = czesci.size() > 2 ? czesci[2].toInt(&ok) : 1;
    if (!ok) return false;
    const int ms = czesci.size() > 3 ? czesci[3].toInt(&ok) : 500;
    if (!ok) return false;
    sym.UstawUsterke(klasy.at(czesci[0]), rodzaje.at(czesci[1]), razy, ms);
    return true;
}

// The received image, for comparing with the image that was sent.
void ZapiszOdebranyFirmware(const Symulator& sym, const QString& sciezka) {
    // With no --firmware-out the path is empty and nothing is written.
    if (sciezka.isEmpty()) return;
    // The image comes from the simulator under its lock, as 224 pages of 256 bytes with zeros
    // where a page never came.
    const auto obraz = sym.OdebranyFirmware();
    std::FILE* f = std::fopen(QFile::encodeName(sciezka).constData(), "wb");
    // The last bytes reach the disk only at fclose: its result counts as well.
    bool zapisany = f && std::fwrite(obraz.data(), 1, obraz.size(), f) == obraz.size();
    if (f && std::fclose(f) != 0) zapisany = false;
    // Exactly one line goes to stderr either way, so a failed write does not change the exit code.
    if (!zapisany)
        std::fprintf(stderr, "controller-sim: cannot write %s\n", qPrintable(sciezka));
    else
        std::fprintf(stderr, "controller-sim: received firmware image written to %s\n", qPrintable(sciezka));
}

} // namespace

// Builds a KonfiguracjaSymulatora from the options, constructs the simulator, arms faults, starts
// the pseudo-terminal transport and prints its slave path. It then waits for SIGINT or SIGTERM in
// 100 ms steps, reopening the line after a hang-up and reporting boot-loader entry and exit. It
// returns 2 for a malformed option value, 1 when the transport cannot start, and 0 after a signal.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("controller-sim");
    QCommandLineParser parser;
    parser.setApplicationDescription("Simulated gas-injection controller on a pseudo-terminal.");
    parser.addHelpOption();
    // Numeric options are read with QString::toInt, which yields 0 for non-numeric text. Most of
    // them are not range-checked here and are passed to the configuration as they are.
    const QCommandLineOption cylinders("cylinders", "Injector channels: 4, 6 or 8.", "n", "4");
    const QCommandLineOption pages("pages", "Settings-information pages: 2, 3 or 4.", "n", "2");
    const QCommandLineOption hardware("hardware", "Hardware number (default: by cylinders).", "n", "-1");
    const QCommandLineOption family("family", "Family number.", "n", "3");
    const QCommandLineOption firmware("firmware", "Firmware number.", "n", "39");
    const QCommandLineOption rows("rows", "Map rows (1..32).", "n", "16");
    const QCommandLineOption cols("cols", "Map columns (1..32).", "n", "16");
    const QCommandLineOption multiplier("multiplier", "Multiplier curve length.", "n", "256");
    const QCommandLineOption link("link", "Keep a symbolic link to the slave device at this path.", "path");
    const QCommandLineOption bootloader("bootloader", "Start in the boot loader.");
    const QCommandLineOption mismatch("mismatch", "Firmware identity differs from the hardware's.");
    const QCommandLineOption noObd("no-obd", "Live frames without an OBD block.");
    const QCommandLineOption errorFlag("error-flag",
                                       "Live frames raise the error flag while an error is active.");
    const QCommandLineOption noPermanentOff("no-permanent-off",
                                            "Setting 118 bit 0 cleared: no permanent injector switch-off.");
    const QCommandLineOption reducerTemp("reducer-temp", "Reducer temperature at start, deg C.", "C", "18");
    const QCommandLineOption engineOff("engine-off", "The engine is stopped (ignition on, no rpm).");
    const QCommandLineOption maps("maps",
                                  "A controller that has been driving: 20 x 25 maps partly collected, "
                                  "curves, an rpm correction; parameter offset 10. Map size options "
                                  "given as well still apply.");
    const QCommandLineOption pro("pro", "With --maps: the PRO algorithm (else Standard).");
    const QCommandLineOption offset("param-offset", "Live-frame parameter block offset: 7 or 10.", "n");
    const QCommandLineOption frameLayout("frame-layout",
                                         "Live-frame layout code (identification byte 68); 8 and 12 send a "
                                         "16- and 24-byte parameter block, others 32.",
                                         "n", "0");
    const QCommandLineOption fault("fault",
                                   "Arm a fault: class:mode[:count[:ms]]; class any, ident, live, read, "
                                   "write, command, obd, firmware; mode drop, delay, checksum, start, "
                                   "session, stray, duplicate, flood, hangup; count -1 = always.",
                                   "fault");
    const QCommandLineOption reopen("reopen-ms", "Open the line again this long after a hang-up (0: never).",
                                    "ms", "1000");
    const QCommandLineOption firmwareOut("firmware-out",
                                         "Write the firmware image received by the boot loader to this file "
                                         "when the boot loader is left and at exit.",
                                         "path");
    const QCommandLineOption firmwareAck("firmware-ack",
                                         "Payload of a firmware page's acknowledgement: echo (the page "
                                         "number), empty, or a status byte 0..255.",
                                         "echo|empty|N", "echo");
    const QCommandLineOption pageMs("firmware-page-ms",
                                    "How long the boot loader writes a page before it answers: a time, "
                                    "or min-max for a time drawn anew for each page.",
                                    "ms|min-max", "0");
    const QCommandLineOption pageSeed("firmware-seed", "Seed of the drawn page times.", "n", "1");
    const QCommandLineOption pageSlow(
        "firmware-slow", "Every n-th page (pages n-1, 2n-1, ...) takes ms to write instead.", "n:ms");
    const QCommandLineOption deaf("firmware-deaf",
                                  "The boot loader hears nothing while it writes a page: a frame that "
                                  "arrives before the page's answer has started going out is lost.");
    const QCommandLineOption pageDrop("firmware-drop",
                                      "Every n-th answer to a page is lost (the page is written).", "n");
    const QCommandLineOption pageRewrite("firmware-rewrite-ms",
                                         "A page written again since the boot loader was entered takes "
                                         "this long instead (0: as long as a first write).",
                                         "ms", "0");
    const QCommandLineOption pageRareSlow("firmware-rare-slow",
                                          "A page's first write takes ms with a chance of one in n, drawn "
                                          "with --firmware-seed (repeatable).",
                                          "n:ms");
    const QCommandLineOption pageSplit("firmware-split",
                                       "A page's answer goes out as its first byte, a gap of this long, "
                                       "then the rest.",
                                       "ms", "0");
    const QCommandLineOption baud("baud",
                                  "Pace the line like a real one at this speed: 11 bits a byte each way "
                                  "(0: as fast as the pseudo-terminal).",
                                  "n", "0");
    const QCommandLineOption latency("latency-ms",
                                     "Every byte takes this much longer each way (a USB "
                                     "adapter's latency timer).",
                                     "ms", "0");
    // An option reaches the parser only once it is added, and every option declared above is added
    // in one of these three calls.
    parser.addOption(firmwareOut);
    parser.addOption(firmwareAck);
    parser.addOptions({pageMs, pageSeed, pageSlow, deaf, pageDrop, pageRewrite, pageRareSlow, pageSplit});
    parser.addOptions({baud, latency, engineOff, noPermanentOff});
    parser.addOptions({cylinders,  pages, hardware,   family,      firmware, rows,      cols,
                       multiplier, link,  bootloader, mismatch,    noObd,    errorFlag, reducerTemp,
                       maps,       pro,   offset,     frameLayout, fault,    reopen});
    // process() handles --help, and it exits with an error message on an unknown option or one
    // that lacks its value.
    parser.process(app);

    // --maps starts from the driven-maps preset. The plain assignments below still overwrite the
    // preset's fields with option values, defaults included.
    KonfiguracjaSymulatora k =
        parser.isSet(maps) ? KonfiguracjaSymulatora::ZMapami(parser.isSet(pro)) : KonfiguracjaSymulatora{};
    k.Cylindry = parser.value(cylinders).toInt();
    k.StronyNastaw = parser.value(pages).toInt();
    k.Sprzet = parser.value(hardware).toInt();
    k.Rodzina = parser.value(family).toInt();
    k.NumerFirmware = parser.value(firmware).toInt();
    // Under --maps the preset's map size stays unless --rows or --cols is given explicitly.
    // Without --maps the default 16 applies.
    if (!parser.isSet(maps) || parser.isSet(rows)) k.Wiersze = parser.value(rows).toInt();
    if (!parser.isSet(maps) || parser.isSet(cols)) k.Kolumny = parser.value(cols).toInt();
    // Without --param-offset the offset of the preset or of the default configuration is kept.
    if (parser.isSet(offset)) k.PrzesuniecieParametrow = parser.value(offset).toInt();
    k.UkladRamki = parser.value(frameLayout).toInt();
    k.DlugoscMnoznika = parser.value(multiplier).toInt();
    k.Bootloader = parser.isSet(bootloader);
    k.NiezgodnaTozsamosc = parser.isSet(mismatch);
    k.Obd = !parser.isSet(noObd);
    k.FlagaBledow = parser.isSet(errorFlag);
    k.BezTrwalegoWylaczania = parser.isSet(noPermanentOff);
    // The acknowledgement is "echo", "empty" or a number.
    const QString potwierdzenie = parser.value(firmwareAck);
    if (potwierdzenie == QLatin1String("echo")) {
        k.PotwierdzenieFirmware = KonfiguracjaSymulatora::PotwierdzenieEcho;
    } else if (potwierdzenie == QLatin1String("empty")) {
        k.PotwierdzenieFirmware = KonfiguracjaSymulatora::PotwierdzeniePuste;
    } else {
        bool ok = false;
        // Base 0 accepts C-style prefixes, so "0x80" gives 128. "256", a negative value or text
        // fails, and the program exits with 2.
        const int bajt = potwierdzenie.toInt(&ok, 0);
        if (!ok || bajt < 0 || bajt > 255) {
            std::fprintf(stderr, "controller-sim: bad --firmware-ack %s\n", qPrintable(potwierdzenie));
            return 2;
        }
        k.PotwierdzenieFirmware = bajt;
    }
    {
        // "50-200" gives StronaMs 50 and StronaDoMs 200, while "80" sets both to 80. "200-50"
        // fails the order check, "1-2-3" fails the size check, and "-5" splits into an empty first
        // part whose toInt fails.
        const QStringList czas = parser.value(pageMs).split('-');
        // ok2 starts true because a single value has no second part to parse.
        bool ok1 = false, ok2 = true, ok3 = false;
        k.StronaMs = czas.value(0).toInt(&ok1);
        k.StronaDoMs = czas.size() > 1 ? czas[1].toInt(&ok2) : k.StronaMs;
        // The page-time seed is checked together with the page time and shares its error message.
        k.ZiarnoStron = parser.value(pageSeed).toUInt(&ok3);
        if (!ok1 || !ok2 || !ok3 || czas.size() > 2 || k.StronaMs < 0 || k.StronaDoMs < k.StronaMs) {
            std::fprintf(stderr, "controller-sim: bad --firmware-page-ms or --firmware-seed\n");
            return 2;
        }
        if (parser.isSet(pageSlow)) {
            // "8:300" sets WolnaCoIle 8 and WolnaMs 300. The count must be at least 1, the time at
            // least 0, and there must be exactly two parts.
            const QStringList w = parser.value(pageSlow).split(':');
            bool a = false, b = false;
            k.WolnaCoIle = w.value(0).toInt(&a);
            k.WolnaMs = w.value(1).toInt(&b);
            if (w.size() != 2 || !a || !b || k.WolnaCoIle < 1 || k.WolnaMs < 0) {
                std::fprintf(stderr, "controller-sim: bad --firmware-slow %s\n",
                             qPrintable(parser.value(pageSlow)));
                return 2;
            }
        }
        if (parser.isSet(pageDrop)) {
            bool a = false;
            // The interval must be a positive integer, so "0" or "x" exits with 2.
            k.GubionaCoIle = parser.value(pageDrop).toInt(&a);
            if (!a || k.GubionaCoIle < 1) {
                std::fprintf(stderr, "controller-sim: bad --firmware-drop %s\n",
                             qPrintable(parser.value(pageDrop)));
                return 2;
            }
        }
        k.GluchyPodczasZapisu = parser.isSet(deaf);
        // a and b are reused by the --firmware-rare-slow loop below, where each toInt(&ok)
        // overwrites them.
        bool a = false, b = false;
        k.PrzepisanieMs = parser.value(pageRewrite).toInt(&a);
        k.RozdzielenieMs = parser.value(pageSplit).toInt(&b);
        if (!a || !b || k.PrzepisanieMs < 0 || k.RozdzielenieMs < 0) {
            std::fprintf(stderr, "controller-sim: bad --firmware-rewrite-ms or --firmware-split\n");
            return 2;
        }
        // The option may be repeated. Each entry is validated separately and appended to
        // RzadkoWolne in the order given.
        for (const QString& wpis : parser.values(pageRareSlow)) {
            const QStringList w = wpis.split(':');
            KonfiguracjaSymulatora::RzadkoWolna r;
            r.CoIle = w.value(0).toInt(&a);
            r.Ms = w.value(1).toInt(&b);
            if (w.size() != 2 || !a || !b || r.CoIle < 1 || r.Ms < 0) {
                std::fprintf(stderr, "controller-sim: bad --firmware-rare-slow %s\n", qPrintable(wpis));
                return 2;
            }
            k.RzadkoWolne.push_back(r);
        }
    }
    // The general seed comes from the wall clock, so it differs between runs. Drawn page times use
    // the separate --firmware-seed.
    k.Ziarno = static_cast<unsigned>(std::time(nullptr));
    // Called once every field has been set and before the simulator copies the configuration. The
    // report printed later reads k after this call.
    k.Popraw();

    // The simulator takes the configuration by value. Later runtime changes go through its Zmien
    // and Ustaw methods, not through k.
    Symulator sym(k);
    const double temperatura = parser.value(reducerTemp).toDouble();
    const bool zgaszony = parser.isSet(engineOff);
    // The reducer temperature and the stopped engine belong to the engine model, not to the
    // configuration, so they are set on the constructed simulator through ZmienSilnik.
    sym.ZmienSilnik([temperatura, zgaszony](ModelSilnika& m) {
        m.TemperaturaReduktora = temperatura;
        m.Warunki.Zgaszony = zgaszony;
    });
    // Each --fault occurrence arms one more fault. Any malformed one ends the program with 2.
    for (const QString& f : parser.values(fault)) {
        if (!ParsujUsterke(f, sym)) {
            std::fprintf(stderr, "controller-sim: bad --fault %s\n", qPrintable(f));
            return 2;
        }
    }

    // Blocking these signals keeps them pending instead of letting them terminate the process.
    // sigtimedwait in the loop below then takes them in this thread, which lets the program write
    // the firmware image and stop the transport before exiting.
    sigset_t sygnaly;
    sigemptyset(&sygnaly);
    sigaddset(&sygnaly, SIGINT);
    sigaddset(&sygnaly, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sygnaly, nullptr); // before the worker starts, so it inherits the mask

    // Without --link the path is empty.
    PtyTransport pty(sym, parser.value(link).toStdString());
    pty.setLineSpeed(parser.value(baud).toInt(), parser.value(latency).toInt());
    if (!pty.start()) {
        std::fprintf(stderr, "controller-sim: %s\n", pty.errorText().c_str());
        return 1;
    }
    // The slave path is the only line on standard output. The flush makes it reach a parent
    // reading through a pipe at once, because a piped stdout is otherwise fully buffered. All
    // diagnostics go to stderr.
    std::printf("%s\n", pty.slavePath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr,
                 "controller-sim: %d cylinders, %d settings pages, map %dx%d, frame layout %d, "
                 "parameter offset %d%s%s\n",
                 k.Cylindry, k.StronyNastaw, k.Wiersze, k.Kolumny, k.UkladRamki, k.PrzesuniecieParametrow,
                 k.Bootloader ? ", boot loader" : "",
                 k.Mapy ? (k.AlgorytmPro ? ", driven maps (PRO)" : ", driven maps (Standard)") : "");
    if (pty.lineBaud() > 0)
        std::fprintf(stderr, "controller-sim: line paced at %d baud, %d ms latency each way\n",
                     pty.lineBaud(), parser.value(latency).toInt());

    // With 0 a hung-up line stays closed until exit.
    const int ponownieMs = parser.value(reopen).toInt();
    int odRozlaczenia = 0;
    bool bylBootloader = sym.CzyBootloader();
    // sigtimedwait returns a negative value on a 100 ms timeout or an interruption, so the loop
    // body runs about ten times a second. It returns a signal number, ending the loop, once SIGINT
    // or SIGTERM is pending.
    timespec krok{0, 100'000'000};
    while (sigtimedwait(&sygnaly, nullptr, &krok) < 0) {
        if (pty.hungUp() && ponownieMs > 0) {
            // Time since the hang-up is counted in loop steps, not measured. With the default 1000
            // ms the line is reopened on the tenth step after the hang-up was first seen.
            odRozlaczenia += 100;
            if (odRozlaczenia >= ponownieMs) {
                // The count restarts whether or not the reopen succeeds, so a failed restart is
                // retried after another full interval.
                odRozlaczenia = 0;
                if (pty.restart())
                    std::fprintf(stderr, "controller-sim: line open again at %s\n", pty.slavePath().c_str());
            }
        }
        // The boot-loader state is sampled once per step, so only a change still present at the
        // next sample is reported.
        const bool bootloader = sym.CzyBootloader();
        if (bootloader != bylBootloader) {
            const auto pamiec = sym.Pamiec();
            std::fprintf(stderr, "controller-sim: %s boot loader, %zu firmware pages received\n",
                         bootloader ? "entered" : "left", pamiec.Firmware.size());
            bylBootloader = bootloader;
            // On leaving the boot loader the received image is written. At exit it is written
            // again to the same path, replacing the file.
            if (!bootloader) ZapiszOdebranyFirmware(sym, parser.value(firmwareOut));
        }
    }
    // The transport stops before the final state is read, so no further request can change the
    // counts reported below.
    pty.stop();
    const auto pamiec = sym.Pamiec();
    // This runs on every normal exit, whether or not the boot loader was ever entered. The image
    // may therefore be all zeros.
    ZapiszOdebranyFirmware(sym, parser.value(firmwareOut));
    std::fprintf(stderr, "controller-sim: stopped; %zu firmware pages received, %d bad frames\n",
                 pamiec.Firmware.size(), sym.ZleRamki());
    return 0;
}
