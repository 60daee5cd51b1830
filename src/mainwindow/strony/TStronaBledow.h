#pragma once
// The errors page, the freeze frames and the work-state log.
#include "Rekordy.h"
#include "TStrona.h"

#include <vector>

class QPushButton;

class TStronaBledow : public TStrona {
public:
    explicit TStronaBledow(TFrmGui& okno);

    // Both error grids from the controller object's lists.
    virtual void PokazBledy() {}
    // Fills and shows the freeze-frame window.
    virtual void PokazRamkiZamrozone() {}
    // Logs one work-state event.
    virtual void DodajZdarzenieRejestru(int kod) { (void)kod; }
    // Refills the work-state log display from RejestrStanuPracy.
    virtual void OdswiezRejestrStanuPracy() {}

    // The main window's work-state log: code and time of each record.
    std::vector<TZdarzenieRejestruStanuPracy> RejestrStanuPracy;

    QPushButton* btnRamkiZamrozone = nullptr; // hidden in this build; enabled by the events
};
