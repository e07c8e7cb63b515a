#pragma once

// Puts the reports' windows into the program's services (the "&Relatórios"
// menu); called at start when the reports are part of the build.
void RegistraServicosRelatorios();
