#pragma once
// The product's own names in two option lists: the injection algorithm (63)
// and the gas injector (9). Other settings' lists are left as they are.
#include "TModulJezyka.h"

void NadajNazwyProduktu(int idNastawy, TListaPozycji& lista);
