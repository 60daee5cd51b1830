#pragma once
// Whether the computer has a network connection, as the network information
// backend of the desktop reports it. Without a backend (no network manager, no
// session bus) nothing can be said, and the computer counts as online: a
// report must never be refused only because the question cannot be asked.

bool CzyPolaczenieZInternetem();
