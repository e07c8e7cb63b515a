// The keypads of the virtual keypad and of the terminal window against the
// simulated PBX: the digits keyed go out in one terminal command, at "Discar"
// or once no key came for 2 seconds, however the keys are spaced before that.
// The monotonic clock is the test's; the windows' own timers tick it often.
#include "platform/Clock.h"
#include "TerminalPbxsim.h"
#include "terminal/ui/FrmTecladoVirtual.h"
#include "terminal/ui/FrmTerminal.h"

#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

class TecladoPbxsim : public TerminalPbxsim {
protected:
    void SetUp() override
    {
        TerminalPbxsim::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setMonotonicSource([this] { return relogio; });
    }
    void TearDown() override
    {
        Clock::setMonotonicSource({});
        TerminalPbxsim::TearDown();
    }
    // The operator's own extension (3) in a state, as the PBX reports it.
    void proprio(quint8 estado, quint8 linha = 255)
    {
        pbx->Sim().EmpurraEstadoRamal(7, 3, estado, 0, linha, 255);
        ESPERA_IGUAL(int(Qor->Estado), int(estado), 3000);
    }
    // The window's keypad timer ticks after each step of Ms of the clock.
    void observa(QTimer& timer)
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
    }
    void passa(int ms)
    {
        for (int feito = 0; feito < ms; feito += 250) {
            relogio += std::min(250, ms - feito);
            const int antes = ticks;
            ESPERA_QUE(ticks > antes, 3000);
        }
    }
    // Keys pressed Espaco ms apart.
    void tecla(const std::function<void(QChar)>& aperta, const QString& teclas, int espaco)
    {
        for (QChar c : teclas) {
            aperta(c);
            passa(espaco);
        }
    }
    static QPushButton* botao(QWidget& janela, QChar c)
    {
        for (QPushButton* b : janela.findChildren<QPushButton*>())
            if (b->text() == QString(c))
                return b;
        return nullptr;
    }
    // The commands the PBX took, once Quantos came and nothing more.
    QStringList comandos(qsizetype quantos)
    {
        EXPECT_TRUE(EsperaQue([&] { return pbx->Sim().ComandosTerminal.size() >= quantos; }, 3000));
        EsperaQue([] { return false; }, 100);
        QStringList r;
        for (const auto& c : pbx->Sim().ComandosTerminal) {
            EXPECT_EQ(c.Acao, 255);
            r << c.Digitos;
        }
        pbx->Sim().ComandosTerminal.clear();
        return r;
    }

    qint64 relogio = 1'000'000;
    int ticks = 0;
};

TEST_P(TecladoPbxsim, TecladoVirtualMandaOsDigitosNumSoComando)
{
    TfrmTecladoVirtual t;
    t.show();
    observa(t.tmDiscagem);
    const auto aperta = [&](QChar c) {
        QPushButton* b = botao(t, c);
        ASSERT_NE(b, nullptr) << QString(c).toStdString();
        b->click();
    };
    proprio(7, 1);

    for (int espaco : {150, 500}) {
        SCOPED_TRACE(espaco);
        // Flash and two digits, then "Discar": one command with the flash.
        t.btnFlash->click();
        passa(espaco);
        tecla(aperta, QStringLiteral("12"), espaco);
        t.btnDiscar->click();
        EXPECT_EQ(comandos(1), QStringList{QStringLiteral("/12")});

        // Four digits and no "Discar": they go together 2 s after the last.
        tecla(aperta, QStringLiteral("1234"), espaco);
        passa(1999 - espaco);
        EXPECT_EQ(Qor->Teclado, QStringLiteral("1234"));
        passa(1);
        EXPECT_EQ(comandos(1), QStringList{QStringLiteral("1234")});
    }

    // A pause of 2 s between keys ends a command.
    tecla(aperta, QStringLiteral("12"), 500);
    passa(2000);
    tecla(aperta, QStringLiteral("34"), 500);
    passa(2000);
    EXPECT_EQ(comandos(2), QStringList({QStringLiteral("12"), QStringLiteral("34")}));

    // Digits kept when the call ended do not go with the next call's.
    tecla(aperta, QStringLiteral("12"), 150);
    proprio(0);
    proprio(7, 1);
    t.show();
    aperta(u'5');
    t.btnDiscar->click();
    EXPECT_EQ(comandos(1), QStringList{QStringLiteral("5")});
}

TEST_P(TecladoPbxsim, TecladoDoTerminalMandaOsDigitosNumSoComando)
{
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();
    observa(j.tmDiscar);
    proprio(7, 1);
    j.tmStatus2Timer();
    const auto aperta = [&](QChar c) {
        QPushButton* b = botao(*j.plTeclado, c);
        ASSERT_NE(b, nullptr) << QString(c).toStdString();
        b->click();
    };
    for (int espaco : {150, 500}) {
        SCOPED_TRACE(espaco);
        tecla(aperta, QStringLiteral("1234"), espaco);
        passa(1999 - espaco);
        EXPECT_EQ(Qor->Teclado, QStringLiteral("1234"));
        passa(1);
        EXPECT_EQ(comandos(1), QStringList{QStringLiteral("1234")});

        tecla(aperta, QStringLiteral("*9"), espaco);
        j.btnDiscar->click();
        EXPECT_EQ(comandos(1), QStringList{QStringLiteral("*9")});
    }
    // Closed, its timer still sends what the keypad kept.
    tecla(aperta, QStringLiteral("77"), 500);
    j.close();
    passa(2000);
    EXPECT_EQ(comandos(1), QStringList{QStringLiteral("77")});
}

VEK_NOS_DOIS_MOTORES(TecladoPbxsim);

} // namespace
