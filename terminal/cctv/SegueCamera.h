#pragma once
#include <QtGlobal>

class TCFTV;

// The camera of an extension in a call: the last camera tied to Ramal (a
// later one wins); -1 when the extension is idle or no camera is tied to it.
int CameraDoRamal(TCFTV& Cftv, quint16 Ramal, bool Ativo);

// A step of the terminal's refresh chain from the program's start (the
// terminal window need not be open): with the automatic display on, the
// camera of the extension the PBX reported last becomes the current camera,
// the one an access event's photo takes, and TAvisoCFTV::CameraSeguida tells
// the windows that cycle the cameras.
void SegueCameraRamal();
