#pragma once

// Fills the program core's billing entries (core/app/ServicosTarifacao.h) with
// the start of billing, the reloads of one tariff, carrier or rule, and call
// control with its timer and cuts; installs the call classification and rating
// into the call log. The windows, the reports and the tariff-update import are
// filled as they are built.
void RegistraServicosTarifacao();
