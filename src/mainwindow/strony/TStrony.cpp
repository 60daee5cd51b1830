/*
 * Owns the main window's page objects and deletes them in the fixed order that Usun sets.
 */
#include "TStrony.h"

#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"

TStrony::TStrony() = default;
TStrony::~TStrony() {
    // Usun runs first, so the pages go in its order and not in the reverse of their declaration;
    // the members then destroy only null pointers.
    Usun();
}
TStrony::TStrony(TStrony&&) noexcept = default;
TStrony& TStrony::operator=(TStrony&&) noexcept = default;

void TStrony::Usun() {
    // The pages whose controls the others read go last.
    Bledow.reset();
    Informacji.reset();
    Kalibracji.reset();
    Oscyloskopu.reset();
    Opcji.reset();
    Nastaw.reset();
    Parametrow.reset();
}
