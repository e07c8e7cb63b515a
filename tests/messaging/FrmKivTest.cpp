#include "AmbienteMensagens.h"

#include "core/link/Buffer.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "messaging/Canal.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"
#include "Espera.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The messaging window on a model of this station ("Eu", 10.0.0.1) that
// knows Ana (10.0.0.2); frames sent are recorded.
class JanelaKiv : public AmbienteMensagens {
protected:
    void SetUp() override
    {
        AmbienteMensagens::SetUp();
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        Kiv().FontePadrao.Nome = QStringLiteral("Padrao");
        CriaModeloKiv();
        m = ModeloKiv();
        RegistraJanelasMensagens();
        Servicos().Mensagens.CriaJanela();
        ASSERT_TRUE(frmKiv);
        auto ana = std::make_unique<TCliente>();
        ana->Apelido = QStringLiteral("Ana");
        ana->Endereco = origem;
        ana->Fonte.Nome = QStringLiteral("Fonte da Ana");
        ana->Fonte.Cor = 0x000000FF;
        m->Clientes.Adiciona(std::move(ana));
        m->Canais.PegaCanalPrincipal()->Membros << origem;
    }
    void TearDown() override
    {
        delete frmKiv.data();
        AmbienteMensagens::TearDown();
    }
    // A chat text arriving from the current sender.
    void chega(const QString& canal, const QString& texto)
    {
        TBuffer b(true, 0xA0);
        b.AdicionaByte(1);
        b.AdicionaWord(0);
        b.AdicionaTexto(QString(), 16);
        b.AdicionaTexto(canal, 33);
        b.AdicionaTexto(texto, -1);
        b.Finaliza();
        TrataMensagemRede(b);
    }
    // The pane once the lines waiting have reached it.
    static void esperaPainel() { EsperaQue([] { return !frmKiv->PainelPendente(); }, 5000); }
    QStringList linhasPainel() const
    {
        esperaPainel();
        QStringList l;
        for (QTextBlock b = frmKiv->reMensagem->document()->begin(); b.isValid(); b = b.next())
            l << b.text().mid(11);  // without the time
        return l;
    }
    QTextCharFormat formatoUltima() const
    {
        esperaPainel();
        const QTextBlock b = frmKiv->reMensagem->document()->lastBlock();
        return b.begin().fragment().charFormat();
    }

    EstacoesGravadas rede;
    std::vector<std::unique_ptr<TBuffer>>& enviados = rede.Enviados;
    QString& origem = rede.Origem;
    TModeloKiv* m = nullptr;
};

TEST_F(JanelaKiv, MensagensNoPainelComAFonteDeQuemEscreve)
{
    EXPECT_EQ(frmKiv->windowTitle(), QStringLiteral("KIV - Mensagens Instantâneas NORLIT"));
    EXPECT_EQ(linhasPainel(), QStringList({"Seja Bem Vindo Eu!"}));
    EXPECT_EQ(formatoUltima().foreground().color(), QColor(128, 128, 128));
    EXPECT_EQ(formatoUltima().font().family(), QFont(QStringLiteral("Padrao")).family());

    chega(CanalPrincipal, QStringLiteral("olá"));
    EXPECT_EQ(linhasPainel().last(), QStringLiteral("<Ana> olá"));
    EXPECT_EQ(formatoUltima().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatoUltima().font().family(), QFont(QStringLiteral("Fonte da Ana")).family());

    // A station that has not announced itself: shown at once by its
    // address, in the default font (black: not a notice).
    origem = QStringLiteral("10.0.0.5");
    chega(CanalPrincipal, QStringLiteral("quem?"));
    EXPECT_EQ(linhasPainel().last(), QStringLiteral(" <10.0.0.5> quem?"));
    EXPECT_EQ(formatoUltima().font().family(), QFont(QStringLiteral("Padrao")).family());
    EXPECT_EQ(formatoUltima().foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.size(), 3u);

    // A channel not joined: neither shown nor kept.
    origem = QStringLiteral("10.0.0.2");
    m->Canais.Adiciona(std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico));
    chega(QStringLiteral("Vendas"), QStringLiteral("fora"));
    EXPECT_EQ(linhasPainel().size(), 3);
    EXPECT_TRUE(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Mensagens.empty());

    frmKiv->acApagarUltima->trigger();
    EXPECT_EQ(linhasPainel().size(), 2);
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.size(), 2u);
    frmKiv->acApagarTodas->trigger();
    EXPECT_TRUE(frmKiv->reMensagem->document()->isEmpty());
    EXPECT_TRUE(m->Canais.PegaCanalPrincipal()->Mensagens.empty());
}

// A burst of texts reaches the pane in one piece, in order, none lost; the
// operator terminal gets the pane once per piece, not once per line. The
// channel keeps the station's newest, and says once that it let the
// oldest go.
TEST_F(JanelaKiv, RajadaDeTextosChegaInteiraENaOrdem)
{
    int copias = 0;
    QString copiado;
    Servicos().Terminal.CopiaPainelKiv = [&](const QTextDocument& painel) {
        ++copias;
        copiado = painel.toPlainText();
    };
    esperaPainel();
    copias = 0;
    QStringList esperado = linhasPainel();
    for (int i = 0; i < 300; ++i) {
        chega(CanalPrincipal, QStringLiteral("texto %1").arg(i));
        esperado << QStringLiteral("<Ana> texto %1").arg(i);
        if (i == TFiltroEstacoes::MaximoMensagensEstacao)
            esperado << QStringLiteral("Excesso de mensagens: algumas mensagens deste canal foram descartadas.");
    }
    EXPECT_TRUE(frmKiv->PainelPendente());
    EXPECT_EQ(linhasPainel(), esperado);
    EXPECT_EQ(copias, 1);
    EXPECT_EQ(copiado, frmKiv->reMensagem->toPlainText());
    const auto& guardadas = m->Canais.PegaCanalPrincipal()->Mensagens;
    EXPECT_LE(guardadas.size(), size_t(2 + TFiltroEstacoes::MaximoMensagensEstacao));
    EXPECT_EQ(guardadas.back().Texto, QStringLiteral("texto 299"));

    // Lines still waiting when the pane is cleared do not come back.
    chega(CanalPrincipal, QStringLiteral("apagada antes de aparecer"));
    frmKiv->acApagarTodas->trigger();
    esperaPainel();
    EXPECT_TRUE(frmKiv->reMensagem->toPlainText().isEmpty());
    EXPECT_TRUE(copiado.isEmpty());
    // Switching channels shows the new one's messages, not the old one's tail.
    chega(CanalPrincipal, QStringLiteral("no principal"));
    m->Canais.Adiciona(std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico));
    frmKiv->EntraCanal(m->Canais.ProcuraCanal(QStringLiteral("Vendas")));
    chega(QStringLiteral("Vendas"), QStringLiteral("em vendas"));
    EXPECT_EQ(linhasPainel(), QStringList{QStringLiteral("<Ana> em vendas")});
}

// The stop request to the other stations: sent, nothing asked, by one who may
// close the program (an administrator); with no key set, a box says why not.
TEST_F(JanelaKiv, EncerramentoDasEstacoesPorQuemPodeFecharOPrograma)
{
    UsuariosScope usuarios;
    const auto adiciona = [](int codigo, quint8 categoria) {
        auto u = std::make_unique<TUsuario>();
        u->Codigo = codigo;
        u->Login = QStringLiteral("u%1").arg(codigo);
        u->Tipo = 1;
        u->Categoria = categoria;
        DefinePermissoes(u.get());
        return ListaUsuarios->AdicionaUsuario(std::move(u));
    };
    TUsuario* administrador = adiciona(1, CategoriaAdministrador);
    TUsuario* operador = adiciona(2, 3);
    struct Caso {
        const char* nome;
        TUsuario* usuario;
        QString chave;
        size_t caixas;  // the box that says no key is set
        bool envia;
    };
    const QString chave = QStringLiteral("segredo das estações");
    const Caso casos[] = {
        {"ninguém conectado", nullptr, chave, 0, false},
        {"operador", operador, chave, 0, false},
        {"administrador", administrador, chave, 0, true},
        {"administrador sem chave", administrador, QString(), 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        msgs->clear();
        enviados.clear();
        UsuarioAtual = c.usuario;
        Kiv().ChaveEncerramento = c.chave;
        EXPECT_EQ(frmKiv->PedeEncerramentoEstacoes(), c.envia);
        EXPECT_EQ(msgs->shown().size(), c.caixas);
        ASSERT_EQ(enviados.size(), c.envia ? 1u : 0u);
        if (c.envia) {
            EXPECT_EQ(enviados.front()->LeByte(4), TipoMensagemRede::Encerrar);
        }
    }
    UsuarioAtual = nullptr;
}

TEST_F(JanelaKiv, EnviarPerguntaNoPrincipal)
{
    // Nothing typed: nothing asked, nothing sent.
    frmKiv->btnEnviar->click();
    EXPECT_TRUE(msgs->shown().empty());
    EXPECT_TRUE(enviados.empty());

    frmKiv->eMensagem->setText(QStringLiteral("a todos"));
    msgs->answer(MsgButton::No);
    frmKiv->btnEnviar->click();
    EXPECT_TRUE(enviados.empty());
    EXPECT_TRUE(frmKiv->eMensagem->text().isEmpty());
    ASSERT_EQ(msgs->shown().size(), 1u);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("Esta mensagem será enviada para todos os usuários.")));

    frmKiv->eMensagem->setText(QStringLiteral("a todos"));
    msgs->answer(MsgButton::Yes);
    frmKiv->btnEnviar->click();
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->LeTexto(56), QStringLiteral("a todos"));
    EXPECT_EQ(linhasPainel().last(), QStringLiteral("<Eu> a todos"));

    // In a private conversation nothing is asked.
    msgs->clear();
    frmKiv->AbreConversaParticular(m->Clientes.ProcuraEndereco(origem));
    enviados.clear();
    frmKiv->eMensagem->setText(QStringLiteral("só a Ana"));
    frmKiv->btnEnviar->click();
    EXPECT_TRUE(msgs->shown().empty());
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->Destino, origem);
}

// A text that cannot go out (the station link is down until the VEK
// connects, or too much waits to go): the window says why, keeps the text
// for when it can, and files nothing.
TEST_F(JanelaKiv, EnviarQueNaoSaiDizPorQueEGuardaOTexto)
{
    struct Caso {
        const char* nome;
        bool enlace;    // the station link takes frames
        int naFila;     // frames waiting on it
        QString motivo;
    };
    const Caso casos[] = {
        {"desconectado", false, 0, QStringLiteral("O VEK está desconectado.\r\nConecte o VEK")},
        {"fila cheia", true, TFiltroEstacoes::MaximoFila, QStringLiteral("A rede das estações está ocupada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LigacaoEstacoes().Envia = [&](std::unique_ptr<TBuffer> b) {
            if (c.enlace)
                enviados.push_back(std::move(b));
            return c.enlace;
        };
        LigacaoEstacoes().NaFila = [&] { return c.naFila; };
        const QStringList painel = linhasPainel();
        msgs->clear();
        enviados.clear();
        frmKiv->eMensagem->setText(QStringLiteral("a todos"));
        msgs->answer(MsgButton::Yes);
        frmKiv->btnEnviar->click();
        EXPECT_TRUE(enviados.empty());
        EXPECT_EQ(frmKiv->eMensagem->text(), QStringLiteral("a todos"));
        EXPECT_EQ(linhasPainel(), painel);
        ASSERT_EQ(msgs->shown().size(), 2u);
        EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("A mensagem não foi enviada.\r\n") + c.motivo))
            << msgs->last().toStdString();
    }
}

TEST_F(JanelaKiv, BotoesDosOitoPrimeirosCanais)
{
    for (int i = 1; i <= 8; ++i) {
        frmKiv->PerguntaNomeCanal = [i](QString& nome) {
            nome = QStringLiteral("Canal %1").arg(i);
            return true;
        };
        frmKiv->CriaCanal();
    }
    ASSERT_EQ(m->CanaisAbertos.size(), 9);
    EXPECT_EQ(frmKiv->lvwCanais->count(), 9);
    for (int i = 0; i < TfrmKiv::BotoesCanal; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frmKiv->sbtnCanal[i]->text(), m->CanaisAbertos.at(i));
        EXPECT_TRUE(frmKiv->sbtnCanal[i]->isEnabled());
    }
    EXPECT_EQ(frmKiv->cbCanal->text(), QStringLiteral("Canal: Canal 8 "));
    // The ninth from the list.
    frmKiv->sbtnCanal[2]->click();
    EXPECT_EQ(m->CanalAtual, QStringLiteral("Canal 2"));
    EXPECT_TRUE(frmKiv->sbtnCanal[2]->isChecked());
    const QList<QListWidgetItem*> nono = frmKiv->lvwCanais->findItems(QStringLiteral("Canal 8"), Qt::MatchExactly);
    ASSERT_EQ(nono.size(), 1);
    emit frmKiv->lvwCanais->itemDoubleClicked(nono.first());
    EXPECT_EQ(m->CanalAtual, QStringLiteral("Canal 8"));

    // A name that exists, and "Principal" that cannot be closed.
    frmKiv->PerguntaNomeCanal = [](QString& nome) {
        nome = QStringLiteral("Canal 3");
        return true;
    };
    frmKiv->CriaCanal();
    EXPECT_EQ(msgs->last(), QStringLiteral("Já existe um canal com este nome."));
    frmKiv->FechaCanal(m->Canais.PegaCanalPrincipal());
    EXPECT_EQ(msgs->last(), QStringLiteral("Não é permitido fechar o canal principal!"));
    EXPECT_NE(m->Canais.PegaCanalPrincipal(), nullptr);

    // Closing the current one goes back to "Principal"; the buttons close up.
    frmKiv->sbtnFecharCanal->click();
    EXPECT_EQ(m->CanalAtual, CanalPrincipal);
    EXPECT_EQ(frmKiv->sbtnCanal[0]->text(), CanalPrincipal);
    EXPECT_TRUE(frmKiv->sbtnCanal[0]->isChecked());
    EXPECT_EQ(m->CanaisAbertos.size(), 8);
    EXPECT_EQ(frmKiv->sbtnCanal[7]->text(), QStringLiteral("Canal 7"));
}

TEST_F(JanelaKiv, UsuariosDoCanalAtual)
{
    frmKiv->AtualizaClientes();
    ASSERT_EQ(frmKiv->lvwClientes->count(), 2);
    EXPECT_EQ(frmKiv->lvwClientes->item(0)->text(), QStringLiteral("Eu"));
    EXPECT_EQ(frmKiv->lvwClientes->item(1)->text(), QStringLiteral("Ana"));
    frmKiv->PerguntaNomeCanal = [](QString& nome) {
        nome = QStringLiteral("Vendas");
        return true;
    };
    frmKiv->CriaCanal();
    ASSERT_EQ(frmKiv->lvwClientes->count(), 1);
    EXPECT_EQ(frmKiv->lvwClientes->item(0)->text(), QStringLiteral("Eu"));
}

// The own status menu; "Away" announces status 2, the byte the other stations
// read in the record.
TEST_F(JanelaKiv, MenuDeEstadoAnunciaAway)
{
    QStringList itens;
    for (QAction* a : frmKiv->pmenuUsuario->actions())
        itens << a->text();
    ASSERT_EQ(itens, QStringList({QStringLiteral("Conectado"), QStringLiteral("Away"), QStringLiteral("Desconectado")}));
    enviados.clear();
    frmKiv->pmenuUsuario->actions()[1]->trigger();
    ESPERA_QUE(enviados.size() == 1u, 5000);
    ASSERT_EQ(enviados.front()->LeByte(4), TipoMensagemRede::Anuncio);
    QByteArray registro(TCliente::TamanhoRegistro, '\0');
    ASSERT_TRUE(enviados.front()->LeBloco(7, registro.data(), quint16(registro.size())));
    TCliente eu;
    EXPECT_EQ(eu.CarregaRegistro(registro), 2);
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Status, 2);
}

TEST_F(JanelaKiv, TextoQueChegaTrazAJanelaMenosSobreJanelaModal)
{
    Kiv().MostrarPopup = true;
    (*vek)->AtivarVEK = 0;
    ASSERT_FALSE(frmKiv->isVisible());
    {
        QDialog modal;
        modal.setModal(true);
        modal.show();
        chega(CanalPrincipal, QStringLiteral("durante o diálogo"));
        EXPECT_FALSE(frmKiv->isVisible());
        EXPECT_EQ(linhasPainel().last(), QStringLiteral("<Ana> durante o diálogo"));
    }
    Kiv().MostrarPopup = false;
    chega(CanalPrincipal, QStringLiteral("sem pop-up"));
    EXPECT_FALSE(frmKiv->isVisible());
    Kiv().MostrarPopup = true;
    chega(CanalPrincipal, QStringLiteral("agora"));
    EXPECT_TRUE(frmKiv->isVisible());
    // Closing only hides it.
    EXPECT_TRUE(frmKiv->close() == false || !frmKiv->isVisible());
    EXPECT_FALSE(frmKiv->isVisible());
    EXPECT_TRUE(frmKiv);
}

} // namespace
