/*
 * Checks the video builders for board count, outputs, switching and sampling times, camera
 * activation and each extension's camera. Table cases compare packets and descriptions. Another
 * test drives AlteraNumeroPlacasVideo on two PBX models and shows when it changes the record and
 * queues a packet, and when it refuses.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosVideo.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ComandosVideo, PacotesEDescricoes)
{
    ConfereCasos({
        {"duas placas", [](E& e) { e.fbNumPlacas = 2; }, [](Ctx& C) { EfeProgVideoNumeroPlacas(C, 0); }, {"852CFF"},
         {"Número de placas vídeo foi alterado p/: 02"}},
        {"vídeo desligado", [](E& e) { e.fbNumPlacas = 0; }, [](Ctx& C) { EfeProgVideoNumeroPlacas(C, 0); },
         {"850CFF"}, {"Video foi desativado"}},
        {"saídas", [](E& e) { e.fbNumSaidas = 2; }, [](Ctx& C) { EfeProgVideoNumeroSaidas(C, 0); }, {"862CFF"},
         {"Número de saídas vídeo foi alterado p/: 02"}},
        {"chaveamento", [](E& e) { e.fbTempoChaveamento = 99; }, [](Ctx& C) { EfeProgVideoTempoChaveamento(C, 0); },
         {"8799CFFF"}, {"Tempo de chaveamento de video foi aletrado p/: 99"}},
        {"amostragem", [](E& e) { e.fbTempoAmostragem = 6; }, [](Ctx& C) { EfeProgVideoTempoAmostragem(C, 0); },
         {"886CFF"}, {"Tempo de amostragem de video foi alterado p/: 06"}},
        {"câmera 5 desativada",
         [](E& e) {
             e.fbNumCameras = 8;
             e.foCameraAtiva[4] = 0;
         },
         [](Ctx& C) { EfeProgVideoCamerasAtivadas(C, 4, 0); }, {"89050CFF"}, {"Camera 05: Desativada"}},
        {"todas as câmeras", [](E& e) { e.fbNumCameras = 2; },
         [](Ctx& C) { EfeProgVideoCamerasAtivadas(C, Camera::Todas, 0); }, {"89011CFF", "89021CFF"},
         {"Camera 01: Ativada", "Camera 02: Ativada"}},
        {"sem câmeras, nada", [](E& e) { e.fbNumCameras = 0; },
         [](Ctx& C) { EfeProgVideoCamerasAtivadas(C, Camera::Todas, 0); }, {}, {}},
        {"ramais das câmeras",
         [](E& e) {
             // Camera indexes are shown one-based (2 as 03, 0 as 01) and extension indexes as 200
             // plus the index.
             e.Ramais[1].fbCamera = 2;
             e.Ramais[5].fbCamera = 0;
         },
         [](Ctx& C) { EfeProgVideoRamaisCameras(C, Camera::Todas, 0); }, {"4120103CFF", "4120501CFF"},
         {"Camera do ramal 201 foi alterada para: 03", "Camera do ramal 205 foi alterada para: 01"}},
        {"ramal de uma câmera: o primeiro",
         [](E& e) {
             e.Ramais[3].fbCamera = 2;
             e.Ramais[4].fbCamera = 2;
         },
         [](Ctx& C) {
             // For one camera only the first extension using it is sent, so camera 2 gives
             // extension 203 only, and camera 7, used by no extension, adds nothing.
             EfeProgVideoRamaisCameras(C, 2, 0);
             EfeProgVideoRamaisCameras(C, 7, 0);
         },
         {"4120303CFF"}, {"Camera do ramal 203 foi alterada para: 03"}},
    });
}

TEST(ComandosVideo, NumeroDePlacas)
{
    // The constructor argument is the PBX model used for the video rules.
    TCenario c(0x23);
    c.E().fbNumSaidas = 1;
    // Two boards set the camera count to 8, reset the output count to 0 and queue one packet.
    EXPECT_TRUE(AlteraNumeroPlacasVideo(c.C, 2));
    EXPECT_EQ(c.E().fbNumCameras, 8);
    EXPECT_EQ(c.E().fbNumSaidas, 0);
    EXPECT_EQ(c.Fila.Hex(), QStringList{"852CFF"});
    // Neither call queues anything, so the list still holds one entry.
    EXPECT_FALSE(AlteraNumeroPlacasVideo(c.C, 2));   // unchanged
    EXPECT_FALSE(AlteraNumeroPlacasVideo(c.C, 11));  // above 10
    EXPECT_EQ(c.Fila.Entradas.size(), 1);

    // A rack that refuses the boards keeps the stored count, as the PBX does.
    TCenario serra(0x21);
    serra.E().fwNumPlacaRal08 = 5;
    // Under model 0x21 with fwNumPlacaRal08 at 5 the change is refused with one message, no
    // packet, and the stored count stays 0.
    EXPECT_FALSE(AlteraNumeroPlacasVideo(serra.C, 1));
    EXPECT_EQ(serra.E().fbNumPlacas, 0);
    EXPECT_TRUE(serra.Fila.Entradas.isEmpty());
    EXPECT_EQ(serra.Mensagens.texts().size(), 1);
}
}
