#pragma once
// The gas-injector window: the injector settings, the after-injection lock,
// the per-injector corrections and one panel per gas injector ("PW1".."PW8"),
// red when the injector is switched off for good, green otherwise. A click on
// a panel asks the main window to switch its injector.
#include "TOknoNastaw.h"
#include "TPanelKlik.h"

#include <array>
#include <functional>

class TFrmWtryskiwaczGazowy : public TOknoNastaw {
    Q_OBJECT
public:
    static constexpr unsigned KolorWylaczony = 255;
    static constexpr unsigned KolorWlaczony = 0x8000;

    explicit TFrmWtryskiwaczGazowy(QWidget* wlasciciel);

    // Shows the panels of injectors 1..n.
    void UstawLiczbeWtryskiwaczy(int n);
    // Colours panel k (1..8) red (off) or green; another k does nothing.
    void UstawStanWtryskiwacza(int k, bool wylaczony);
    // Whether panel k is red.
    bool CzyWylaczony(int k) const;

    QWidget* pnlWtryskiwacz = nullptr;
    QWidget* pnlBlokadaDotryskow = nullptr;
    QWidget* grdPnlKorektyWtryskiwacza = nullptr;
    std::array<TPanelKlik*, 8> PW{};
    // Click on a panel, with its injector number.
    std::function<void(int)> OnKlikWtryskiwacza;

private:
    std::array<bool, 8> Wylaczony_{};
};
