#pragma once

class QObject;

// Fills the program core's CCTV and video entries (core/app/ServicosTerminal.h):
// the model's start-up, the device, camera and monitoring windows and the
// local video capture.
void RegistraServicosCFTV();
// The local video starts now and again every 10 minutes while the settings
// keep it on, as long as Dono lives.
void LigaVideoSessao(QObject& Dono);
