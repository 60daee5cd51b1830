// Draws the splash, logos, icon, switch-panel and LED pictures of the program,
// and the desktop's icons in the hicolor theme's sizes.
// Usage: imagegen <output folder> [<icon theme folder>]
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

// Zielen colours the large word of the logo and ZielenJasna the lower end of the splash gradient.
const QColor Zielen(0x2e, 0x7d, 0x32);
const QColor ZielenJasna(0x9c, 0xda, 0xa3);
const QColor Tlo(0xe5, 0xf2, 0xea);

// A flame in a drop: the program's mark.
void Znak(QPainter& p, const QRectF& r) {
    // The drop is two cubic curves, from the top centre down to the bottom centre and back,
    // mirrored about the vertical middle, so the point is at the top and the shape is symmetric.
    QPainterPath kropla;
    const double w = r.width(), h = r.height();
    kropla.moveTo(r.left() + w / 2, r.top());
    kropla.cubicTo(r.left() + w * 0.95, r.top() + h * 0.45, r.left() + w, r.top() + h * 0.7, r.left() + w / 2,
                   r.bottom());
    kropla.cubicTo(r.left(), r.top() + h * 0.7, r.left() + w * 0.05, r.top() + h * 0.45, r.left() + w / 2,
                   r.top());
    // The gradient runs corner to corner, from light green at the top left to dark green at the
    // bottom right.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x4c, 0xaf, 0x50));
    g.setColorAt(1, QColor(0x1b, 0x5e, 0x20));
    // With no pen the drop has no outline, and the pen stays off for the flame drawn next.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(kropla);
    // The flame lies between 35% and 88% of the height and is drawn after the drop, so it shows on
    // top of it.
    QPainterPath plomien;
    plomien.moveTo(r.left() + w / 2, r.top() + h * 0.35);
    plomien.cubicTo(r.left() + w * 0.72, r.top() + h * 0.6, r.left() + w * 0.68, r.top() + h * 0.85,
                    r.left() + w / 2, r.top() + h * 0.88);
    plomien.cubicTo(r.left() + w * 0.32, r.top() + h * 0.85, r.left() + w * 0.3, r.top() + h * 0.62,
                    r.left() + w / 2, r.top() + h * 0.35);
    p.setBrush(QColor(0x8e, 0xd1, 0xfc));
    p.drawPath(plomien);
}

QImage Logo(int w, int h, bool zNapisem) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark takes 90% of the height with a 5% margin, and its width is 0.75 of that. For
    // Logo(300, 110) bok is 99 and the mark is 74.25 x 99 at 5.5, 5.5.
    const double bok = h * 0.9;
    Znak(p, QRectF(h * 0.05, h * 0.05, bok * 0.75, bok));
    if (zNapisem) {
        // Both lines shrink until they fit beside the mark.
        const double wolne = w - bok * 0.9 - 4;
        // Steps the size down one pixel at a time until the text fits or the size reaches 6, so a
        // text still too wide at 6 is returned at 6. The font is taken by value, so the caller's
        // font is unchanged.
        auto dopasuj = [&](QFont f, int px, const QString& t) {
            f.setPixelSize(px);
            while (px > 6 && QFontMetrics(f).horizontalAdvance(t) > wolne)
                f.setPixelSize(--px);
            return f;
        };
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The title search starts at 42% of the height: 46 px for a height of 110 and 20 px for
        // 48.
        f = dopasuj(f, static_cast<int>(h * 0.42), QStringLiteral("DORNALT"));
        p.setFont(f);
        p.setPen(Zielen);
        // The title's box ends at 62% of the height and is aligned to its bottom, while the
        // subtitle's box starts there and is aligned to its top, so the two lines meet at that
        // line.
        p.drawText(QRectF(bok * 0.85, 0, w - bok * 0.85, h * 0.62), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("DORNALT"));
        f.setBold(false);
        // The subtitle keeps the title's family and starts its search at 20% of the height, which
        // is 22 px for 110.
        f = dopasuj(f, static_cast<int>(h * 0.2), QStringLiteral("gas injection system"));
        p.setFont(f);
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QRectF(bok * 0.87, h * 0.62, w - bok * 0.87, h * 0.35), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("gas injection system"));
    }
    return img;
}

QImage Splash() {
    // RGB32 has no alpha, so the gradient fill must cover every pixel.
    QImage img(651, 338, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 338);
    g.setColorAt(0, QColor(0xec, 0xf7, 0xea));
    g.setColorAt(1, ZielenJasna);
    p.fillRect(img.rect(), g);
    p.setPen(QPen(Qt::black, 2));
    // The 2-pixel border is inset by one pixel so the whole stroke falls inside the image.
    p.drawRect(QRectF(1, 1, 649, 336));
    // A light line with a faint dark line one pixel under it gives a groove at y 250.
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    p.drawLine(20, 250, 631, 250);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawLine(20, 251, 631, 251);
    // 105 + 440 + 105 = 651, so the logo is centred across the splash, and it ends at y 230, above
    // the groove.
    p.drawImage(QPoint(105, 60), Logo(440, 170, true));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(0x22, 0x22, 0x22));
    p.drawText(QRect(0, 262, 651, 30), Qt::AlignCenter, QStringLiteral("DORNALT System"));
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(0, 292, 651, 24), Qt::AlignCenter, QStringLiteral("Loading..."));
    return img;
}

// The switch panel, drawn to the controller's switch layout record: 81 x 81,
// the fuel-switch button at 23, 24 (34 x 34) and the state LED at 4, 7 (drawn
// over the picture by the program). Four level LEDs run along the bottom: the
// first red at level 0 (reserve), green up to the level otherwise; -1 is the
// panel without any level.
QImage Centralka(int poziom) {
    // The size matches the 81 x 81 switch layout record.
    QImage img(81, 81, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    QLinearGradient g(0, 0, 0, 81);
    g.setColorAt(0, QColor(0x5c, 0x5c, 0x62));
    g.setColorAt(1, QColor(0x3c, 0x3c, 0x42));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 79, 79), 9, 9);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xd0, 0xd0, 0xd0));
    p.drawText(QRectF(20, 4, 57, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("LPG"));
    // The LEDs sit at x 12, 27, 42 and 57. For level 2, LEDs 0 and 1 are green and 2 and 3 grey;
    // for level 0 only LED 0 is red; for -1 all four stay grey.
    for (int i = 0; i < 4; ++i) {
        QColor kolor(0x74, 0x74, 0x74);
        if (poziom == 0 && i == 0) kolor = QColor(0xe0, 0x20, 0x20);
        if (poziom > 0 && i < poziom) kolor = QColor(0x30, 0xd0, 0x40);
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), 1));
        p.setBrush(kolor);
        p.drawRoundedRect(QRectF(12 + i * 15, 65, 12, 7), 2, 2);
    }
    // The button fills its rectangle, so the whole of it answers the click.
    QRadialGradient gp(QPointF(36, 37), 20);
    gp.setColorAt(0, QColor(0x50, 0x50, 0x50));
    gp.setColorAt(1, QColor(0x20, 0x20, 0x20));
    p.setBrush(gp);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 2));
    p.drawEllipse(QRectF(24, 25, 32, 32));
    p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 2));
    // Qt angles count in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 120 degrees and spans 300, leaving a 60-degree gap at the top, and the stroke from
    // y 31 to 40 runs down through that gap.
    p.drawArc(QRectF(32, 33, 16, 16), 120 * 16, 300 * 16);
    p.drawLine(QPointF(40, 31), QPointF(40, 40));
    return img;
}

// The state LED of the switch: 0 dark, 1 lit.
QImage Dioda(const QColor& kolor) {
    QImage img(12, 12, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre is up and left of the LED's centre, and it goes from a lighter shade
    // to the given colour at radius 7.
    QRadialGradient g(QPointF(4.5, 4.5), 7);
    g.setColorAt(0, kolor.lighter(160));
    g.setColorAt(1, kolor);
    p.setBrush(g);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return img;
}

bool Zapisz(const QImage& img, const QString& sciezka) {
    // A failed save is reported and returned rather than stopping, so main still writes the other
    // images.
    if (!img.save(sciezka)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sciezka));
        return false;
    }
    return true;
}

// The program's icon, `bok` pixels square: the mark as the 64-pixel icon has it.
QImage Ikona(int bok) {
    QImage img(bok, bok, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 64-pixel layout. At 16 pixels s is 0.25, and the mark is 11 x 15 at 2.5, 0.5.
    const double s = bok / 64.0;
    Znak(p, QRectF(10 * s, 2 * s, 44 * s, 60 * s));
    return img;
}

// The Language menu's flags, 24 x 16, drawn from their plain geometry.
QImage Flaga(int jezyk) {
    const int w = 24, h = 16;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // The white fill is the background the band flags leave showing. A number with no case gives a
    // white flag with only the border.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (jezyk) {
    case 2: { // blue field, white and red saltires, white and red cross
        const QColor niebieski(0x01, 0x21, 0x69), czerwony(0xc8, 0x10, 0x2e);
        p.fillRect(0, 0, w, h, niebieski);
        // Later painting covers earlier painting: the red saltire goes over the wider white one,
        // then the red cross over the wider white cross.
        p.setPen(QPen(Qt::white, 3.2));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(czerwony, 1.1));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(w / 2.0 - 2.6, 0, 5.2, h), Qt::white);
        p.fillRect(QRectF(0, h / 2.0 - 2.6, w, 5.2), Qt::white);
        p.fillRect(QRectF(w / 2.0 - 1.6, 0, 3.2, h), czerwony);
        p.fillRect(QRectF(0, h / 2.0 - 1.6, w, 3.2), czerwony);
        break;
    }
    case 3: // white, blue, red bands
        // h / 3 is 5.33, so each band edge falls inside a pixel row, and each band reaches half a
        // pixel past its third.
        p.fillRect(QRectF(0, h / 3.0, w, h / 3.0 + 0.5), QColor(0x00, 0x39, 0xa6));
        p.fillRect(QRectF(0, 2 * h / 3.0, w, h / 3.0 + 0.5), QColor(0xd5, 0x2b, 0x1e));
        break;
    case 6: { // red field, white crescent and star
        const QColor czerwony(0xe3, 0x0a, 0x17);
        p.fillRect(0, 0, w, h, czerwony);
        p.setBrush(Qt::white);
        // A smaller red disc 1.3 pixels to the right cuts into the white disc and leaves a
        // crescent.
        p.drawEllipse(QPointF(8.5, 8), 4.8, 4.8);
        p.setBrush(czerwony);
        p.drawEllipse(QPointF(9.8, 8), 3.9, 3.9);
        QPainterPath gwiazda;
        for (int i = 0; i < 10; ++i) {
            // The ten points alternate between radius 2.2 and 0.9 at 36-degree steps. Point 0 is
            // at angle pi, so (12.8, 8), and the star points left, about the centre (15, 8).
            const double r = (i % 2) ? 0.9 : 2.2, kat = 3.14159265 * (i / 5.0) + 3.14159265;
            const QPointF pt(15.0 + r * std::cos(kat), 8.0 + r * std::sin(kat));
            i ? gwiazda.lineTo(pt) : gwiazda.moveTo(pt);
        }
        gwiazda.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(gwiazda);
        break;
    }
    case 8: // red, white, wide blue, white, red bands
        // The white background stays visible between h/6 and h/3 and between 2h/3 and 5h/6.
        p.fillRect(QRectF(0, 0, w, h / 6.0), QColor(0xa5, 0x19, 0x31));
        p.fillRect(QRectF(0, 5 * h / 6.0, w, h / 6.0 + 0.5), QColor(0xa5, 0x19, 0x31));
        p.fillRect(QRectF(0, h / 3.0, w, h / 3.0), QColor(0x2d, 0x2a, 0x4a));
        break;
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    // Antialiasing is off so the one-pixel border falls on whole pixels. Width w - 1 and height h
    // - 1 keep its right and bottom edges inside the image.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

// The injector strip of the side panel: a gas rail with its inlet, over which
// the program draws one injector picture per injector (x 1, 23, 45, 67 and 92,
// 114, 136, 158; y 0).
QImage Listwa(int w, int wtryskiwacze) {
    QImage img(w, 58, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Rail width by injector count: 88 for up to 4, 135 for up to 6, otherwise 179. Starting at x
    // 1, these fit the images of 90 and 181 pixels.
    const int szerokoscListwy = wtryskiwacze <= 4 ? 88 : (wtryskiwacze <= 6 ? 135 : 179);
    QLinearGradient g(0, 26, 0, 38);
    g.setColorAt(0, QColor(0xd8, 0xd8, 0xd8));
    g.setColorAt(1, QColor(0x80, 0x80, 0x80));
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 26.5, szerokoscListwy, 11), 4, 4);
    // The inlet pipe is centred under the rail. For 4 injectors the centre is 45, so the pipe
    // spans x 41 to 49 and y 37.5 to 56.5, just inside the image's 58 pixels.
    const double srodek = 1 + szerokoscListwy / 2.0;
    // A dark-light-dark shading across the pipe's 8-pixel width makes it look round.
    QLinearGradient rura(srodek - 4, 0, srodek + 4, 0);
    rura.setColorAt(0, QColor(0x90, 0x90, 0x90));
    rura.setColorAt(0.5, QColor(0xe0, 0xe0, 0xe0));
    rura.setColorAt(1, QColor(0x70, 0x70, 0x70));
    p.setBrush(rura);
    p.drawRect(QRectF(srodek - 4, 37.5, 8, 19));
    return img;
}

// One gas injector, 21 x 27: grey when off, green when on.
QImage Wtryskiwacz(bool wlaczony) {
    QImage img(21, 27, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The on and off states differ only in colour: the body outline, the nozzle under it and the
    // round mark use the same geometry in both.
    const QColor jasny = wlaczony ? QColor(0x66, 0xcc, 0x66) : QColor(0xc8, 0xc8, 0xc8);
    const QColor ciemny = wlaczony ? QColor(0x1b, 0x7a, 0x1b) : QColor(0x78, 0x78, 0x78);
    QLinearGradient g(0, 0, 21, 0);
    g.setColorAt(0, ciemny);
    g.setColorAt(0.45, jasny);
    g.setColorAt(1, ciemny);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3.5, 1.5, 14, 18), 3, 3);
    p.setBrush(QColor(0x60, 0x60, 0x60));
    p.drawRect(QRectF(8.5, 19.5, 4, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(wlaczony ? QColor(0xff, 0xff, 0xff) : QColor(0x90, 0x90, 0x90));
    p.drawEllipse(QPointF(10.5, 8), 2.5, 2.5);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    // QPainter needs a QGuiApplication for fonts and text measuring.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: imagegen <folder> [<icon theme folder>]\n");
        return 2;
    }
    const QDir d(QString::fromLocal8Bit(argv[1]));
    // Results are combined with &=, so every image is tried even after a failure.
    bool ok = Zapisz(Splash(), d.filePath(QStringLiteral("splash.png")));
    ok &= Zapisz(Logo(300, 110, true), d.filePath(QStringLiteral("logo.png")));
    ok &= Zapisz(Logo(140, 48, true), d.filePath(QStringLiteral("logo_small.png")));
    ok &= Zapisz(Ikona(64), d.filePath(QStringLiteral("icon.png")));
    // Level -1 to 4 is written as switch_0 to switch_5: the file number is the level plus one.
    for (int poziom = -1; poziom <= 4; ++poziom)
        ok &= Zapisz(Centralka(poziom), d.filePath(QStringLiteral("switch_%1.png").arg(poziom + 1)));
    ok &= Zapisz(Dioda(QColor(0x50, 0x50, 0x50)), d.filePath(QStringLiteral("led_0.png")));
    ok &= Zapisz(Dioda(QColor(0x30, 0xd0, 0x40)), d.filePath(QStringLiteral("led_1.png")));
    // The file numbers are the case labels Flaga draws.
    for (int jezyk : {2, 3, 6, 8})
        ok &= Zapisz(Flaga(jezyk), d.filePath(QStringLiteral("flag_%1.png").arg(jezyk)));
    ok &= Zapisz(Listwa(90, 4), d.filePath(QStringLiteral("wtryskiwacze_4.png")));
    ok &= Zapisz(Listwa(181, 6), d.filePath(QStringLiteral("wtryskiwacze_6.png")));
    ok &= Zapisz(Listwa(181, 8), d.filePath(QStringLiteral("wtryskiwacze_8.png")));
    ok &= Zapisz(Wtryskiwacz(false), d.filePath(QStringLiteral("wtryskiwacz_0.png")));
    ok &= Zapisz(Wtryskiwacz(true), d.filePath(QStringLiteral("wtryskiwacz_2.png")));
    // The desktop's icons: <theme folder>/<n>x<n>/apps/dornalt-system.png.
    if (argc > 2) {
        const QDir motyw(QString::fromLocal8Bit(argv[2]));
        // mkpath creates each size's folder. A failure there is recorded, but the save is still
        // tried.
        for (int bok : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString folder = QStringLiteral("%1x%1/apps").arg(bok);
            ok &= motyw.mkpath(folder);
            ok &= Zapisz(Ikona(bok), motyw.filePath(folder + QStringLiteral("/dornalt-system.png")));
        }
    }
    // Returns 0 when every image was written, 1 when any step failed, and 2 for a missing folder
    // argument.
    return ok ? 0 : 1;
}
