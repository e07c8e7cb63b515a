#pragma once

// The billing windows into the program core's billing entries: the billing
// window, the departments and the progress window of the tariff-update import;
// and call control into the live-call tracking (which this library links).
void RegistraJanelasTarifacao();
