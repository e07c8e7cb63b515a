// The terminal's pages of the options window: the call log's and the
// recording's settings, as the area registers them.
#include "ChamadasTeste.h"
#include "core/app/Opcoes.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmOpcoes.h"
#include "terminal/ui/PaginaChamadas.h"
#include "terminal/ui/PaginaVoz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

namespace {

class PaginasOpcoesTerminal : public ChamadasParam {
protected:
    void SetUp() override
    {
        ChamadasParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegistraPaginaChamadas();
        RegistraPaginaVoz();
    }
    template <typename T>
    static T* parte(const TfrmOpcoes& janela, const char* nome)
    {
        T* p = janela.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(p, nullptr) << nome;
        return p;
    }
    ServicosScope servicos;
    RegistroPrincipalScope registro;
};

// The pages sit where the window's own used to be and show what is stored;
// "&OK" stores them, and the calls beyond the new limit are deleted at once.
TEST_P(PaginasOpcoesTerminal, CarregamGravamEApagamAsChamadasExcedentes)
{
    for (int i = 0; i < 130; ++i)
        grava(chamada(TipoRecebida, QStringLiteral("33334444"), agora.addSecs(-3600 + i)));
    TRConfChamadas& c = (*vek)->ConfChamadas;
    c.SalvarNoMaximo = 500;
    c.ApagarApos = 0;
    c.ManterLigacoes = false;
    (*vek)->ConfVoz.Qualidade = 1;

    TfrmOpcoes janela;
    janela.show();
    QStringList abas;
    for (int i = 0; i < janela.pgcOpcoes->count(); ++i)
        abas << janela.pgcOpcoes->tabText(i);
    EXPECT_EQ(abas, QStringList({"Gerais", "Dados", "Chamadas", "Voz", "Atualização", "WebServer"}));
    auto* maximo = parte<QSpinBox>(janela, "speNumChamadas");
    auto* qualidade = parte<QComboBox>(janela, "cmbQualidade");
    auto* tamanho = parte<QLabel>(janela, "lbTamanho");
    ASSERT_TRUE(maximo && qualidade && tamanho);
    EXPECT_EQ(maximo->value(), 500);
    EXPECT_EQ(qualidade->currentIndex(), 1);
    EXPECT_EQ(tamanho->text(), Opcoes::TamanhoGravacao(1));

    maximo->setValue(100);
    qualidade->setCurrentIndex(3);
    emit qualidade->activated(3);
    EXPECT_EQ(mensagens->last(), Opcoes::AvisoQualidade);
    EXPECT_EQ(tamanho->text(), Opcoes::TamanhoGravacao(3));
    ASSERT_TRUE(janela.SalvaInformacoes());
    EXPECT_EQ(c.SalvarNoMaximo, 100);
    EXPECT_EQ((*vek)->ConfVoz.Qualidade, 3);
    EXPECT_EQ(codigos().size(), 100);
}

VEK_NOS_DOIS_MOTORES(PaginasOpcoesTerminal);

// The voice mail group keeps the English name the program gives it, in its
// title, its box and the label of its ring count.
TEST(PaginaVoz, VoiceMailComSeuNome)
{
    TPaginaVoz p;
    QStringList rotulos;
    for (const QLabel* l : p.gbVoiceMail->findChildren<QLabel*>())
        rotulos << l->text();
    EXPECT_EQ(p.gbVoiceMail->title(), QStringLiteral(" Voice Mail "));
    EXPECT_EQ(p.ckbVoiceMail->text(), QStringLiteral("Ativar Voice Mail."));
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Desviar chamada para Voice Mail após"))) << rotulos.join(u'|').toStdString();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("toques.")));
    EXPECT_FALSE(p.gbVoiceMail->isEnabled());
}

} // namespace
