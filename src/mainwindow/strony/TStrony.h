#pragma once
// The page objects of the main window: one per area of the window whose
// contents come with its own page. The window makes them; tests put recording
// ones in their place. A page reaches another through this set, never through
// the window.
#include <memory>

class TStronaBledow;
class TStronaNastaw;
class TStronaParametrow;
class TStronaInformacji;
class TStronaKalibracji;
class TStronaOscyloskopu;
class TStronaOpcji;

struct TStrony {
    TStrony();
    ~TStrony();
    TStrony(TStrony&&) noexcept;
    TStrony& operator=(TStrony&&) noexcept;
    // Deletes every page, those whose controls the others read last.
    void Usun();
    std::unique_ptr<TStronaBledow> Bledow;
    std::unique_ptr<TStronaNastaw> Nastaw;
    std::unique_ptr<TStronaParametrow> Parametrow;
    std::unique_ptr<TStronaInformacji> Informacji;
    std::unique_ptr<TStronaKalibracji> Kalibracji;
    std::unique_ptr<TStronaOscyloskopu> Oscyloskopu;
    std::unique_ptr<TStronaOpcji> Opcji;
};
