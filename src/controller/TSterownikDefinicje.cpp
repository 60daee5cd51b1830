// The catalogue every controller object starts with: settings, live parameters,
// OBD PIDs and units of measure. Generated once from the controller maker's tables;
// keep the order: the PID list keeps definition order.
#include "TSterownik.h"

void TSterownik::WypelnijDefinicje() {
    Jednostki.assign(LiczbaJednostek, PrototypJednostki);
    for (int numer = 1; numer <= 15; ++numer) DefiniujJednostke(numer);

    Nastawy.assign(LiczbaNastaw, PrototypNastawy);
    // id, default, kind, minimum, maximum, unit, scale, offset, format, text variant
    DefiniujNastawe(0, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Engine type"
    DefiniujNastawe(1, 8, 1, 1, 8, 0, 1, 0, QStringLiteral("0"), 0); // "Number of cylinders"
    DefiniujNastawe(2, 1, 1, 1, 128, 0, 1, 0, QStringLiteral("0"), 0); // "Cylinders per coil"
    DefiniujNastawe(3, 60, 1, 5, 200, 5, 0.06, 0, QStringLiteral("0.00"), 0); // "RPM signal"
    DefiniujNastawe(4, 0, 1, 0, 3, 0, 1, 0, QString(), 0); // "Petrol inj. type"
    DefiniujNastawe(5, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Petrol inj. controlled"
    DefiniujNastawe(6, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Renix control"
    DefiniujNastawe(7, 100, 1, 0, 100, 2, 0.01, 0, QStringLiteral("0.00"), 0); // "Boost pressure"
    DefiniujNastawe(8, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Fuel type "
    DefiniujNastawe(9, 4, 1, 3, 9, 0, 1, 0, QString(), 1); // "Injector type"
    DefiniujNastawe(11, 0, 1, 0, 31, 7, 0.1, 0, QString(), 0); // "Jet diameter"
    DefiniujNastawe(12, 4, 1, 1, 5, 0, 1, 0, QString(), 0); // "Reducer temp. sensor"
    DefiniujNastawe(13, 5, 1, 1, 5, 0, 1, 0, QString(), 0); // "Gas temp.sensor "
    DefiniujNastawe(15, 0, 1, 0, 7, 0, 1, 0, QString(), 1); // "Gas level sensor"
    DefiniujNastawe(16, 100, 1, 0, 255, 5, 0.02, 0, QStringLiteral("0.00"), 0); // "Level 4"
    DefiniujNastawe(17, 75, 1, 0, 255, 5, 0.02, 0, QStringLiteral("0.00"), 0); // "Level 3 "
    DefiniujNastawe(18, 50, 1, 0, 255, 5, 0.02, 0, QStringLiteral("0.00"), 0); // "Level 2"
    DefiniujNastawe(19, 25, 1, 0, 25, 5, 0.02, 0, QStringLiteral("0.00"), 0); // "Level 1 "
    DefiniujNastawe(21, 110, 1, 0, 255, 0, 0.01, 0, QStringLiteral("0.00"), 0); // "MAF gain"
    DefiniujNastawe(22, 33, 1, 0, 255, 0, 0.02, 0, QStringLiteral("0.00"), 0); // "MAF dislocation "
    DefiniujNastawe(23, 0, 1, 0, 50, 6, 0.1, 0, QStringLiteral("0.00"), 0); // "Fuel overlapping"
    DefiniujNastawe(24, 0, 5, 0, 255, 6, 0.004, 0, QStringLiteral("0.00"), 0); // "zas otw. - zam wb"
    DefiniujNastawe(25, 0, 0, 0, 255, 0, 1, 0, QStringLiteral("0"), 0); // "TEST"
    DefiniujNastawe(29, 0, 1, 0, 25, 6, 0.1, 0, QStringLiteral("0.0"), 0); // "Extra inj. blocking "
    DefiniujNastawe(32, 163, 1, 138, 218, 4, 1, -128, QString(), 0); // "Reducer temp."
    DefiniujNastawe(33, 118, 1, 108, 218, 4, 1, -128, QString(), 0); // "Gas temperature"
    DefiniujNastawe(34, 3, 1, 1, 255, 8, 1, 0, QString(), 0); // "Switch-over time"
    DefiniujNastawe(35, 138, 1, 108, 218, 4, 1, -128, QString(), 0); // "Heating threshold"
    DefiniujNastawe(36, 60, 1, 0, 255, 1, 10, 0, QString(), 0); // "RPM switch-over"
    DefiniujNastawe(37, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Injectors heating"
    DefiniujNastawe(38, 10, 1, 5, 50, 11, 1, 0, QString(), 0); // "Cylinder switch-over"
    DefiniujNastawe(39, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Switch-over sound"
    DefiniujNastawe(40, 128, 1, 108, 148, 4, 1, -128, QString(), 0); // "Min. gas temp."
    DefiniujNastawe(41, 60, 1, 0, 100, 2, 0.01, 0, QStringLiteral("0.00"), 0); // "Min. gas press."
    DefiniujNastawe(42, 20, 1, 0, 255, 6, 10, 0, QString(), 0); // "&& Min. gas press. time"
    DefiniujNastawe(44, 0, 1, 0, 255, 1, 10, 0, QString(), 0); // "Min. gas RPM "
    DefiniujNastawe(45, 120, 1, 0, 200, 1, 50, 0, QString(), 0); // "Max gas RPM "
    DefiniujNastawe(46, 100, 1, 50, 100, 3, 1, 0, QString(), 0); // "&& Max engine load"
    DefiniujNastawe(48, 178, 1, 0, 255, 4, 1, -128, QString(), 0); // "Calibration gas temp."
    DefiniujNastawe(49, 120, 1, 0, 255, 2, 0.01, 0, QString(), 0); // "Calibration gas press."
    DefiniujNastawe(50, 178, 1, 0, 255, 4, 1, -128, QString(), 0); // "Cal. red. temp."
    DefiniujNastawe(51, 0, 5, 0, 255, 2, 0.01, 0, QStringLiteral("0.00"), 0); // "Cal. MAP"
    DefiniujNastawe(52, 0, 5, 0, 255, 6, 0.0005, 0, QStringLiteral("0.00"), 0); // "CWBBJ L"
    DefiniujNastawe(53, 0, 5, 0, 255, 6, 0.128, 0, QStringLiteral("0.00"), 0); // "CWBBJ H"
    DefiniujNastawe(54, 0, 5, 0, 255, 6, 0.01, 0, QStringLiteral("0.00"), 0); // "Idle multiplier"
    DefiniujNastawe(55, 0, 5, 0, 255, 6, 0.01, 0, QStringLiteral("0.00"), 0); // "Cal. VEXA multiplier"
    DefiniujNastawe(56, 128, 5, 0, 255, 6, 0.01, 0, QStringLiteral("0.00"), 0); // "Idle correction"
    DefiniujNastawe(57, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(58, 130, 1, 60, 255, 6, 0.1, 0, QString(), 0); // -
    DefiniujNastawe(59, 168, 1, 148, 228, 4, 1, -128, QString(), 0); // -
    DefiniujNastawe(61, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(63, 1, 1, 0, 1, 0, 1, 0, QString(), 0); // "Control algorithm"
    DefiniujNastawe(96, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 1"
    DefiniujNastawe(97, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 2"
    DefiniujNastawe(98, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 3"
    DefiniujNastawe(99, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 4"
    DefiniujNastawe(100, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 5"
    DefiniujNastawe(101, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 6"
    DefiniujNastawe(102, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 7"
    DefiniujNastawe(103, 128, 1, 102, 154, 3, 1, -128, QString(), 0); // "Gas injector 8"
    DefiniujNastawe(104, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(105, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(106, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(107, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(108, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(109, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(110, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(111, 128, 1, 108, 148, 6, 0.025, -128, QStringLiteral("0.000"), 0); // -
    DefiniujNastawe(112, 0, 1, 0, 3, 0, 1, 0, QString(), 0); // "Change-over switch"
    DefiniujNastawe(113, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // "Fast switch off"
    DefiniujNastawe(119, 255, 5, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(118, 255, 5, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(117, 39, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(65, 100, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(94, 200, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(95, 100, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(120, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(121, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(122, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(125, 0, 1, 0, 2, 0, 1, 0, QString(), 0); // "Switch-over mode"
    DefiniujNastawe(126, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(176, 0, 1, 0, 50, 0, 1, 0, QString(), 0); // "Mazda™ leaning"
    DefiniujNastawe(177, 0, 1, 0, 2, 0, 1, 0, QString(), 0); // "Fast start"
    DefiniujNastawe(178, 168, 1, 108, 218, 4, 1, -128, QString(), 0); // "Fast start temperature "
    DefiniujNastawe(179, 0, 1, 0, 255, 0, 1, 0, QString(), 0); // -
    DefiniujNastawe(180, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "Buzzer type"
    DefiniujNastawe(181, 0, 1, 0, 1, 0, 1, 0, QString(), 0); // "RPM filter "
    DefiniujNastawe(182, 0, 0, 0, 255, 5, 0.02, 0, QStringLiteral("0.00"), 0); // "Rail press. emulator"
    DefiniujNastawe(183, 200, 1, 150, 205, 2, 0.02, 0, QStringLiteral("0.00"), 0); // "Max gas press."
    DefiniujNastawe(184, 0, 1, 0, 2, 0, 1, 0, QString(), 0); // "Adaptation"
    DefiniujNastawe(185, 128, 5, 0, 255, 0, 0.01, -128, QString(), 0); // "Idle correction"
    DefiniujNastawe(186, 128, 5, 0, 255, 0, 0.01, -128, QString(), 0); // "Multiplier correction"
    DefiniujNastawe(187, 128, 1, 113, 138, 6, 0.1, -128, QString(), 0); // "Adaptation level"
    DefiniujNastawe(189, 0, 0, 0, 3, 0, 1, 0, QString(), 0); // "Adaptation mode"
    DefiniujNastawe(190, 0, 1, 0, 255, 5, 0.02, 0, QString(), 0); // -
    DefiniujNastawe(191, 0, 1, 0, 255, 5, 0.02, 0, QString(), 0); // -

    Parametry.assign(LiczbaParametrow, PrototypParametru);
    // id, kind, available, shown, unit, format, with unit, scale, offset
    DefiniujParametrBiezacy(1, 1, 1, 1, 1, QStringLiteral("0"), 0, 10, 0); // "RPM"
    DefiniujParametrBiezacy(2, 1, 1, 1, 3, QStringLiteral("0"), 1, 1, 0); // "Engine load"
    DefiniujParametrBiezacy(3, 1, 1, 1, 2, QStringLiteral("0.00"), 1, 0.01, 0); // "MAP"
    DefiniujParametrBiezacy(4, 1, 1, 1, 2, QStringLiteral("0.00"), 1, 0.01, 0); // "Gas pres."
    DefiniujParametrBiezacy(5, 1, 1, 1, 4, QStringLiteral("0"), 1, 1, -128); // "Reducer temp."
    DefiniujParametrBiezacy(6, 1, 1, 1, 4, QStringLiteral("0"), 1, 1, -128); // "Gas temp."
    DefiniujParametrBiezacy(7, 1, 1, 1, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Lambda 1"
    DefiniujParametrBiezacy(8, 1, 1, 1, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Lambda 2"
    DefiniujParametrBiezacy(9, 1, 1, 1, 5, QStringLiteral("0.00"), 1, 0.02, 0); // "Gas level"
    DefiniujParametrBiezacy(10, 1, 1, 1, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Battery"
    DefiniujParametrBiezacy(11, 1, 1, 1, 4, QStringLiteral("0"), 1, 1, -128); // "ECU temp."
    DefiniujParametrBiezacy(12, 1, 0, 0, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Rail pressure"
    DefiniujParametrBiezacy(13, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P1 "
    DefiniujParametrBiezacy(14, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G1"
    DefiniujParametrBiezacy(15, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P2 "
    DefiniujParametrBiezacy(16, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G2"
    DefiniujParametrBiezacy(17, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P3"
    DefiniujParametrBiezacy(18, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G3"
    DefiniujParametrBiezacy(19, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P4"
    DefiniujParametrBiezacy(20, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G4"
    DefiniujParametrBiezacy(21, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P5"
    DefiniujParametrBiezacy(22, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G5"
    DefiniujParametrBiezacy(23, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P6"
    DefiniujParametrBiezacy(24, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G6"
    DefiniujParametrBiezacy(25, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P7"
    DefiniujParametrBiezacy(26, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G7"
    DefiniujParametrBiezacy(27, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "P8"
    DefiniujParametrBiezacy(28, 1, 1, 1, 6, QStringLiteral("0.0"), 0, 0.1, 0); // "G8"
    DefiniujParametrBiezacy(29, 2, 0, 0, 4, QStringLiteral("0"), 1, 1, -128); // "Additional temp."
    DefiniujParametrBiezacy(30, 2, 1, 0, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "ADC11"
    DefiniujParametrBiezacy(31, 2, 1, 0, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Exter.pwr.sup."
    DefiniujParametrBiezacy(32, 2, 1, 0, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Electrovale volt."
    DefiniujParametrBiezacy(33, 2, 1, 0, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "Injectors volt."
    DefiniujParametrBiezacy(34, 2, 1, 0, 5, QStringLiteral("0.00"), 1, 0.005, 0); // "ADC15"

    PidyObd.clear();
    // number, data length, unit, scale, format, formula, supported
    DefiniujPidObd(256, 4, 0, 1, QString(), 0, 1); // 0x00
    DefiniujPidObd(257, 4, 0, 1, QString(), 0, 1); // 0x01
    DefiniujPidObd(258, 2, 0, 1, QString(), 0, 1); // 0x02
    DefiniujPidObd(259, 2, 0, 1, QString(), 9, 1); // 0x03
    DefiniujPidObd(260, 1, 3, 1, QStringLiteral("0"), 1, 1); // 0x04
    DefiniujPidObd(261, 1, 4, 1, QStringLiteral("0"), 2, 1); // 0x05
    DefiniujPidObd(262, 1, 3, 1, QStringLiteral("0.0"), 3, 1); // 0x06
    DefiniujPidObd(263, 1, 3, 1, QStringLiteral("0.0"), 3, 1); // 0x07
    DefiniujPidObd(264, 1, 3, 1, QStringLiteral("0.0"), 3, 1); // 0x08
    DefiniujPidObd(265, 1, 3, 1, QStringLiteral("0.0"), 3, 1); // 0x09
    DefiniujPidObd(266, 1, 13, 1, QStringLiteral("0"), 4, 1); // 0x0A
    DefiniujPidObd(267, 1, 13, 1, QStringLiteral("0"), 5, 1); // 0x0B
    DefiniujPidObd(268, 2, 1, 1, QStringLiteral("0"), 6, 1); // 0x0C
    DefiniujPidObd(269, 1, 9, 1, QStringLiteral("0"), 5, 1); // 0x0D
    DefiniujPidObd(270, 1, 14, 1, QStringLiteral("0"), 7, 1); // 0x0E
    DefiniujPidObd(271, 1, 4, 1, QStringLiteral("0"), 2, 1); // 0x0F
    DefiniujPidObd(272, 2, 15, 1, QStringLiteral("0.00"), 8, 1); // 0x10
    DefiniujPidObd(273, 1, 3, 1, QStringLiteral("0"), 1, 1); // 0x11
    DefiniujPidObd(274, 1, 0, 1, QString(), 0, 1); // 0x12
    DefiniujPidObd(275, 1, 0, 1, QString(), 0, 1); // 0x13
    DefiniujPidObd(276, 2, 16, 1, QString(), 10, 1); // 0x14
    DefiniujPidObd(277, 2, 16, 1, QString(), 10, 1); // 0x15
    DefiniujPidObd(278, 2, 16, 1, QString(), 10, 1); // 0x16
    DefiniujPidObd(279, 2, 16, 1, QString(), 10, 1); // 0x17
    DefiniujPidObd(280, 2, 16, 1, QString(), 10, 1); // 0x18
    DefiniujPidObd(281, 2, 16, 1, QString(), 10, 1); // 0x19
    DefiniujPidObd(282, 2, 16, 1, QString(), 10, 1); // 0x1A
    DefiniujPidObd(283, 2, 16, 1, QString(), 10, 1); // 0x1B
    DefiniujPidObd(284, 1, 0, 1, QString(), 0, 1); // 0x1C
    DefiniujPidObd(285, 1, 0, 1, QString(), 0, 1); // 0x1D
    DefiniujPidObd(286, 1, 0, 1, QString(), 0, 1); // 0x1E
    DefiniujPidObd(287, 2, 8, 1, QStringLiteral("0"), 11, 1); // 0x1F
    DefiniujPidObd(288, 4, 0, 1, QString(), 0, 1); // 0x20
    DefiniujPidObd(289, 2, 17, 1, QStringLiteral("0"), 11, 1); // 0x21
    DefiniujPidObd(290, 2, 13, 0.079, QStringLiteral("0.0"), 11, 1); // 0x22
    DefiniujPidObd(291, 2, 13, 10, QStringLiteral("0.0"), 11, 1); // 0x23
    DefiniujPidObd(292, 4, 19, 1, QString(), 12, 1); // 0x24
    DefiniujPidObd(293, 4, 19, 1, QString(), 12, 1); // 0x25
    DefiniujPidObd(294, 4, 19, 1, QString(), 12, 1); // 0x26
    DefiniujPidObd(295, 4, 19, 1, QString(), 12, 1); // 0x27
    DefiniujPidObd(296, 4, 19, 1, QString(), 12, 1); // 0x28
    DefiniujPidObd(297, 4, 19, 1, QString(), 12, 1); // 0x29
    DefiniujPidObd(298, 4, 19, 1, QString(), 12, 1); // 0x2A
    DefiniujPidObd(299, 4, 19, 1, QString(), 12, 1); // 0x2B
    DefiniujPidObd(300, 1, 3, 1, QStringLiteral("0.0"), 1, 1); // 0x2C
    DefiniujPidObd(301, 1, 3, 1, QStringLiteral("0.0"), 3, 1); // 0x2D
    DefiniujPidObd(302, 1, 3, 1, QStringLiteral("0.0"), 1, 1); // 0x2E
    DefiniujPidObd(303, 1, 3, 1, QStringLiteral("0.0"), 1, 1); // 0x2F
}
