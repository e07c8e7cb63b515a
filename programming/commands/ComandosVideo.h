#pragma once
#include "programming/commands/ContextoComandos.h"

// Video boards and cameras, codes 133 to 137 and 65.
namespace Camera {
constexpr quint8 Todas = 255;
}
void EfeProgVideoNumeroPlacas(TContextoComandos& C, quint8 Web);
void EfeProgVideoNumeroSaidas(TContextoComandos& C, quint8 Web);
void EfeProgVideoTempoChaveamento(TContextoComandos& C, quint8 Web);
void EfeProgVideoTempoAmostragem(TContextoComandos& C, quint8 Web);
// One camera, or every camera with 255.
void EfeProgVideoCamerasAtivadas(TContextoComandos& C, quint8 Camera, quint8 Web);
// The first extension that shows camera c, or every extension with a camera
// when c is 255.
void EfeProgVideoRamaisCameras(TContextoComandos& C, quint8 Camera, quint8 Web);

// The board-count edit: stores a new count (0-10) when the rack takes it.
// A count the rack refuses keeps the stored one. Answers whether code 133
// was queued.
bool AlteraNumeroPlacasVideo(TContextoComandos& C, int Placas);
