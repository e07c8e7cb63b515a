// The station messages in the started main window, registered as the
// program registers them.
#include "JanelaPrincipalTeste.h"

#include "core/app/PedidoEncerramento.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RegistroServicos.h"

#include <QDateTime>

namespace {

// Fixture that clears the messaging settings before and after each test and registers the message
// services once the started window is set up.
class JanelaComMensagens : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        Kiv() = TRKiv{};
        RegistraServicosMensagens();
    }
    void TearDown() override
    {
        JanelaPrincipal::TearDown();
        LiberaModeloKiv();
        Kiv() = TRKiv{};
    }
};

TEST_F(JanelaComMensagens, PedidoDeEncerramentoConfiavelSalvaSemPerguntar)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    janela->show();
    // Kept so the replaced callbacks are restored once the message is handled.
    const TLigacaoEstacoes anterior = LigacaoEstacoes();
    LigacaoEstacoes().EncerraPrograma = [this] { janela->EncerraSemPerguntas(); };
    // The request reports as its sender the one address listed as trusted below.
    LigacaoEstacoes().OrigemRecebimento = [] { return QStringLiteral("10.0.0.8"); };
    // A station of this one's own network.
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    Kiv().EstacoesConfiaveis = {QStringLiteral("10.0.0.8")};
    Kiv().ChaveEncerramento = QStringLiteral("chave das estações");
    Vek->AutoSalvar = 1;
    TBuffer b(true, 0xA0);
    b.AdicionaByte(4);
    b.AdicionaWord(0);
    // The proof is built with the same key and sender, and a time one second ahead.
    const QByteArray prova = PedidoEncerramento::Monta(Kiv().ChaveEncerramento, QStringLiteral("10.0.0.8"),
                                                       QDateTime::currentMSecsSinceEpoch() + 1000);
    b.AdicionaBloco(prova.constData(), quint16(prova.size()));
    b.Finaliza();
    // Handled synchronously: everything checked below already happened by now.
    TrataMensagemRede(b);
    LigacaoEstacoes() = anterior;
    // No question or notice was shown to the user.
    EXPECT_TRUE(msgs.texts().isEmpty());
    // Read back from disk, to prove the settings were saved before the program ended.
    TVek lido(dir.filePath(QStringLiteral("Vek.ini")), {QStringLiteral("vek")});
    ASSERT_TRUE(lido.CarregaConfiguracoes());
    EXPECT_EQ(lido.AutoSalvar, 1);
    // Exactly one exit was requested.
    EXPECT_EQ(*saidas, 1);
    // Closing afterwards asks nothing either.
    EXPECT_TRUE(janela->close());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace
