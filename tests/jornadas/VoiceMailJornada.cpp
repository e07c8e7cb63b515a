// Recordings that end by their limit, on a station that records through the
// sound input: a voice-mail call is released by the station once its
// recording stops, and the terminal's record key reads "Gra&var" again and
// records anew when pressed.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "core/app/ui/FrmVEK.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/ui/FrmTerminal.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QToolButton>

namespace {

class GravacaoNoLimite : public Jornada {
protected:
    void SetUp() override
    {
        Jornada::SetUp();
        if (QMediaDevices::audioInputs().isEmpty() && qEnvironmentVariableIsEmpty("VEK_REQUIRE_SOM"))
            GTEST_SKIP() << "sem dispositivo de gravação";
        // The station is extension index 3 (terminal code 7).
        Ajusta(QStringLiteral("Codigo"), QStringLiteral("dword:7"));
        Ajusta(QStringLiteral("Ramal"), QStringLiteral("dword:3"));
        Ajusta(QStringLiteral("Voz\\Qualidade"), QStringLiteral("dword:0"));
    }

    // The terminal window, opened from the main window's button.
    TfrmTerminal* AbreTerminal()
    {
        Principal().sbtnTerminal2->click();
        return EsperaJanela<TfrmTerminal>();
    }

    // The voice-mail commands (0xA1) the PBX received for extension 3, in
    // order: true diverts the call into voice mail, false releases it.
    QList<bool> VoiceMailRecebidos()
    {
        QList<bool> r;
        // [0xFA][size][0xA1][extension, 2 bytes][1 or 0][checksum]
        for (const QByteArray& q : Pabx().Recebidos)
            if (q.size() > 6 && quint8(q[2]) == 0xA1 && q.mid(3, 2) == QByteArray::fromHex("0003"))
                r.append(q[5] != 0);
        return r;
    }

    // The own extension's state as the PBX reports it to the station.
    void Proprio(int Estado, int SubEstado, const QString& Linha)
    {
        Simulador(QStringLiteral("ramal 3 %1 %2 %3 255 7").arg(Estado).arg(SubEstado).arg(Linha));
    }

    static int ChamadasComVoz(int Tipo)
    {
        return NumeroDaConsulta(
            QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE TEM_VOZ = TRUE AND TIPO = %1").arg(Tipo));
    }
};

TEST_F(GravacaoNoLimite, VoiceMailLiberaAChamadaQuandoAGravacaoTermina)
{
    Ajusta(QStringLiteral("Voz\\VoiceMail"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("Voz\\Toques"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("Voz\\DuracaoVM"), QStringLiteral("dword:5"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    TfrmTerminal* terminal = AbreTerminal();
    ASSERT_NE(terminal, nullptr);
    QToolButton& gravar = *terminal->btnFuncoes[FuncaoGravar];

    // A call rings at the station's extension; nobody answers it.
    Simulador(QStringLiteral("bina 1 1122223333"));
    Simulador(QStringLiteral("tronco 1 4"));
    Proprio(9, 0, QStringLiteral("1"));
    ESPERA_QUE(VoiceMailRecebidos() == QList<bool>({true}), 15000);

    // The PBX puts it through to the station's voice mail.
    Simulador(QStringLiteral("tronco 1 2"));
    Proprio(7, 252, QStringLiteral("1"));
    Proprio(7, 134, QStringLiteral("1"));
    ESPERA_IGUAL(gravar.text(), QStringLiteral("&Parar"), 10000);

    // The recording stops at its limit and the station lets the caller go
    // (again each second until the PBX says the call is over).
    ESPERA_QUE(VoiceMailRecebidos().size() >= 2, 30000);
    const QList<bool> enviados = VoiceMailRecebidos();
    EXPECT_TRUE(enviados[0]);
    EXPECT_EQ(enviados.count(true), 1);
    ESPERA_IGUAL(gravar.text(), QStringLiteral("Gra&var"), 5000);

    // The PBX ends the call: it is kept as voice mail, with its recording.
    Proprio(0, 255, QStringLiteral("-"));
    Simulador(QStringLiteral("tronco 1 0"));
    ESPERA_QUE(ChamadasComVoz(TipoVoiceMail) == 1, 15000);
}

TEST_F(GravacaoNoLimite, TeclaGravarVoltaAoFimDaGravacaoAutomaticaEGravaDeNovo)
{
    Ajusta(QStringLiteral("Voz\\SalvarEntrantes"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("Voz\\Duracao"), QStringLiteral("dword:5"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    TfrmTerminal* terminal = AbreTerminal();
    ASSERT_NE(terminal, nullptr);
    QToolButton& gravar = *terminal->btnFuncoes[FuncaoGravar];

    // The operator answers an outside call: it is recorded for "Duracao".
    Simulador(QStringLiteral("bina 1 1122224444"));
    Simulador(QStringLiteral("tronco 1 4"));
    Proprio(9, 0, QStringLiteral("1"));
    Simulador(QStringLiteral("tronco 1 2"));
    Proprio(7, 252, QStringLiteral("1"));
    ESPERA_IGUAL(gravar.text(), QStringLiteral("&Parar"), 10000);
    ESPERA_IGUAL(gravar.text(), QStringLiteral("Gra&var"), 15000);

    // The key records the call again, and stops it.
    ASSERT_TRUE(gravar.isEnabled());
    QTest::mouseClick(&gravar, Qt::LeftButton);
    ESPERA_IGUAL(gravar.text(), QStringLiteral("&Parar"), 5000);
    QTest::mouseClick(&gravar, Qt::LeftButton);
    ESPERA_IGUAL(gravar.text(), QStringLiteral("Gra&var"), 5000);

    Proprio(0, 255, QStringLiteral("-"));
    Simulador(QStringLiteral("tronco 1 0"));
    ESPERA_QUE(ChamadasComVoz(TipoRecebida) == 1, 15000);
}

} // namespace
