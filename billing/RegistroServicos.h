#pragma once

// Fills the program core's billing entries (core/app/ServicosTarifacao.h) with
// the start of billing and the reloads of one tariff or carrier, and installs
// the call classification and rating into the call log. The windows, the
// call-control rules, the reports and the tariff-update import are not here,
// so their entries stay empty.
void RegistraServicosTarifacao();
