#include "Espera.h"
#include "platform/som/MisturadorSom.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// The system's mixer: in the test script, PulseAudio's null sink and its
// source reached through ALSA's "pulse" plug-in. A machine without either
// skips, unless the script said a sound server is there.
bool semMisturador(TMisturadorAlsa& m, std::string& porque)
{
    if (m.Dispositivos() == 0)
        porque = "no ALSA mixer device";
    else if (!m.Seleciona(0))
        porque = "the ALSA default device has no mixer";
    else if (m.Destinos() == 0)
        porque = "the ALSA default device has no playback or capture element";
    else
        return false;
    return true;
}

#define EXIGE_MISTURADOR(m)                                                                                            \
    do {                                                                                                               \
        std::string porque;                                                                                            \
        if (semMisturador(m, porque)) {                                                                                \
            if (!qEnvironmentVariableIsEmpty("VEK_REQUIRE_SOM"))                                                       \
                FAIL() << porque;                                                                                      \
            GTEST_SKIP() << porque;                                                                                    \
        }                                                                                                              \
    } while (0)

// Levels and mute set on one mixer are read back by another one (the sound
// system's, not a copy), on the playback master and on the recording input.
TEST(MisturadorAlsa, NiveisEMudoChegamAoSistema)
{
    TMisturadorAlsa m;
    EXIGE_MISTURADOR(m);
    EXPECT_EQ(m.NomeDestino(0), QStringLiteral("Playback Control"));
    for (int d = 0; d < m.Destinos(); ++d) {
        SCOPED_TRACE(d);
        const TMisturadorSom::Nivel antes = m.LeNivel(d, -1);
        if (antes.SemVolume || antes.SemMudo)
            continue;
        const struct {
            int nivel;
            bool mudo;
        } casos[] = {{20000, true}, {50000, false}};
        for (const auto& c : casos) {
            m.DefineNivel(d, -1, c.nivel, c.nivel, c.mudo);
            TMisturadorAlsa outro;
            ASSERT_TRUE(outro.Seleciona(0));
            const TMisturadorSom::Nivel lido = outro.LeNivel(d, -1);
            EXPECT_NEAR(lido.Esquerdo, c.nivel, 700);
            EXPECT_NEAR(lido.Direito, c.nivel, 700);
            EXPECT_EQ(lido.Mudo, c.mudo);
        }
        m.DefineNivel(d, -1, antes.Esquerdo, antes.Direito, antes.Mudo);
    }
    // A line that is not there reads as unavailable and takes nothing.
    const TMisturadorSom::Nivel nenhum = m.LeNivel(0, 999);
    EXPECT_TRUE(nenhum.SemVolume);
    EXPECT_TRUE(nenhum.SemMudo);
    m.DefineNivel(5, 0, 1, 1, true);
}

// The listing names every device and its lines the way the window lists them.
TEST(MisturadorAlsa, ListagemDasPlacas)
{
    TMisturadorAlsa m;
    EXIGE_MISTURADOR(m);
    const QStringList l = m.Listagem();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0], QStringLiteral("Número da Placa : 0"));
    EXPECT_EQ(l[1], QStringLiteral("        Nome do Produto: ") + m.NomeDispositivo(0));
    EXPECT_TRUE(l.contains(QStringLiteral("                Nome do Destino : Playback Control")));
    EXPECT_TRUE(l.contains(QStringLiteral("                                Tipo do Controle : SND_MIXER_SELEM_PLAYBACK_VOLUME")));
    // Listing opens a mixer of its own: the selection here stays.
    EXPECT_EQ(m.Selecionado(), 0);
}

// No device of that number.
TEST(MisturadorAlsa, DispositivoInexistente)
{
    TMisturadorAlsa m;
    EXPECT_FALSE(m.Seleciona(m.Dispositivos()));
    EXPECT_FALSE(m.Seleciona(-1));
    EXPECT_EQ(m.Selecionado(), -1);
    EXPECT_EQ(m.Destinos(), 0);
    EXPECT_TRUE(m.Conexoes(0).isEmpty());
}

} // namespace
