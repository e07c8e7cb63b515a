#pragma once

// Fills the program core's CCTV and video entries (core/app/ServicosTerminal.h):
// the model's start-up, the device, camera and monitoring windows and the
// local video capture.
void RegistraServicosCFTV();
