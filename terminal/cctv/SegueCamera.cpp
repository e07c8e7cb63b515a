/*
 * Maps the extension the PBX reported last to its camera, makes that the current CCTV camera, and
 * tells the windows that cycle the cameras.
 */
#include "terminal/cctv/SegueCamera.h"
#include "terminal/cctv/CFTV.h"

#include "core/state/Vek.h"

int CameraDoRamal(TCFTV& Cftv, quint16 Ramal, bool Ativo)
{
    // 0xFFFF means "no extension", so it never matches a camera.
    if (!Ativo || Ramal == 0xFFFF)
        return -1;
    int seguida = -1;
    for (int c = 0; c < Cftv.TotalCameras(); ++c)
        if (const TCamera* camera = Cftv.PegaCamera(c); camera && camera->Ramal == Ramal)
            seguida = c;
    return seguida;
}

void SegueCameraRamal()
{
    if (!CFTV || !CFTV->Ativado || !Vek)
        return;
    const auto& estado = Vek->Pabx.EstadoTerminal;
    const quint16 ramal = estado.UltimoRamal;
    // Keeps the index into Ramais in range.
    if (ramal >= Pabx::Ramais)
        return;
    const int camera = CameraDoRamal(*CFTV, ramal, estado.Ramais[ramal].Atividade != 0);
    if (camera < 0)
        return;
    CFTV->CameraAtual = camera;
    TAvisoCFTV::Instancia().AvisaCameraSeguida(camera);
}
