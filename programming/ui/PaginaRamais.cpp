/*
 * Builds the page that edits one PBX extension at a time and wires each of its widgets to a
 * RegrasRamal rule applied to the edited configuration in C, always for the current extension r().
 * RamalAtual is the state shared by every handler. MostraRamal sets it and calls Mostra, which
 * refills every widget from ramal() inside Preenche. MostraEspeciais and MostraHotLine redraw just
 * their groups after a handler changes data they depend on. Handlers usually try the change, then
 * refuse or rewrite the field from the stored value. The bottom button copies the current
 * extension to others, chosen through the global SelecionaRamaisFaixa and run by TProgFaixa.
 */
#include "programming/ui/PaginaRamais.h"

#include "core/ui/FrmAtualizacao.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/ProgFaixa.h"
#include "programming/extcommands/CatalogoRamais.h"
#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/RegrasRamal.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/SomenteConsulta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

// Global hook that picks the target extensions for range programming. While it is empty the copy
// button stays disabled (see Mostra) and its click does nothing. A call may return no selection.
std::function<std::optional<std::array<bool, Pabx::Ramais>>()> SelecionaRamaisFaixa;

namespace {

// The position of each name is the category item passed to AlteraCategoria and shown by
// CategoriaExibida. The constructor relies on item 7 being "Porteiro Zet5,Zet3..." and item 8
// "Porteiro Zet7".
QStringList NomesCategorias()
{
    return {QStringLiteral("Internas (Bloqueio)"), QStringLiteral("Somente Internas"), QStringLiteral("Recebe Externas"),
            QStringLiteral("Lig Emergência"),      QStringLiteral("Ligações Locais"),  QStringLiteral("Ligações DDD"),
            QStringLiteral("Qualquer Ligação"),    QStringLiteral("Porteiro Zet5,Zet3..."),
            QStringLiteral("Porteiro Zet7 "),      QStringLiteral("Nenhuma")};
}

}

TPaginaRamais::TPaginaRamais(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    using namespace RegrasRamal;
    // Navigation.
    QGroupBox* gpbNavegacaoRamais = Grupo("gpbNavegacaoRamais", QStringLiteral(" Navegação "));
    // Display only: Mostra writes RamalAtual plus C.Pabx.fwNumeracaoIni here. For example, index 3
    // with numbering starting at 200 shows "203".
    eRamalAtual = Numerico("eRamalAtual", 5, gpbNavegacaoRamais);
    eRamalAtual->setReadOnly(true);
    eRamalAtual->setEnabled(false);
    updRamalAnterior = Seta("updRamalAnterior", false, gpbNavegacaoRamais);
    updRamalProximo = Seta("updRamalProximo", true, gpbNavegacaoRamais);
    NavegaComTeclado();
    leNavRamal = Numerico("leNavRamal", 8, gpbNavegacaoRamais);
    TSomenteConsulta::MarcaConsulta(leNavRamal);
    {
        auto* h = new QHBoxLayout(gpbNavegacaoRamais);
        h->addWidget(new QLabel(QStringLiteral("Ramal Fixo:")));
        h->addWidget(eRamalAtual);
        h->addWidget(updRamalAnterior);
        h->addWidget(updRamalProximo);
        h->addWidget(new QLabel(QStringLiteral("Ramal Flexível:")));
        h->addWidget(leNavRamal);
        h->addStretch();
    }

    // Settings.
    QGroupBox* gpbProgramacoesRamal = Grupo("gpbProgramacoesRamal", QStringLiteral(" Programações do Ramal "));
    QWidget* pr = gpbProgramacoesRamal;
    eDescricaoRamal = Texto("eDescricaoRamal", 30, pr);
    cmbTipoCatRamal = Lista("cmbTipoCatRamal", {QStringLiteral("Geral"), QStringLiteral("Diurna"), QStringLiteral("Noturna")}, pr);
    cmbCategoriaRamal = Lista("cmbCategoriaRamal", NomesCategorias(), pr);
    eSubRotas = Texto("eSubRotas", 48, pr);
    // Only digits and commas can be typed, up to 48 characters. AlteraSubRotas still gets the
    // final say when the field is left.
    eSubRotas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), eSubRotas));
    LimitaDigitacao(eSubRotas, 48);
    eRamalFlexivel = Numerico("eRamalFlexivel", 8, pr);
    eTempoFlash = Numerico("eTempoFlash", 4, pr);
    leRetardo = Numerico("leRetardo", 3, pr);
    leNomeUsuario = Texto("leNomeUsuario", 14, pr);
    leCameraRamal = Numerico("leCameraRamal", 2, pr);
    eRamalChefeSecretaria = Numerico("eRamalChefeSecretaria", 4, pr);
    ckbRamalRotaExecutiva = Caixa("ckbRamalRotaExecutiva", QStringLiteral("Acessa Rota Executiva"), pr);
    {
        auto* g = new QGridLayout(pr);
        Linha(g, 0, QStringLiteral("Descrição:"), eDescricaoRamal);
        Linha(g, 0, QStringLiteral("Num. Flexível:"), eRamalFlexivel, 2);
        Linha(g, 1, QStringLiteral("Categoria:"), cmbCategoriaRamal);
        g->addWidget(cmbTipoCatRamal, 1, 2, 1, 2);
        Linha(g, 2, QStringLiteral("Sub-rotas:"), eSubRotas);
        // Names the label that Linha placed in column 0 of row 2, in front of eSubRotas, so it can
        // be found by object name. The same is done for the Chefe/Sec label in row 3.
        g->itemAtPosition(2, 0)->widget()->setObjectName(QStringLiteral("lbSubRotas"));
        Linha(g, 2, QStringLiteral("T. Flash(ms):"), eTempoFlash, 2);
        Linha(g, 3, QStringLiteral("Chefe/Sec:"), eRamalChefeSecretaria);
        g->itemAtPosition(3, 0)->widget()->setObjectName(QStringLiteral("lbChefeSecretaria"));
        Linha(g, 3, QStringLiteral("Retardo Sensor(s):"), leRetardo, 2);
        Linha(g, 4, QStringLiteral("Nome Usu:"), leNomeUsuario);
        Linha(g, 4, QStringLiteral("Camera:"), leCameraRamal, 2);
        g->addWidget(ckbRamalRotaExecutiva, 5, 0, 1, 2);
    }

    QGroupBox* gpbBloqueio = Grupo("gpbBloqueio", QStringLiteral(" Bloqueios "));
    ckbRamalBloqueioCelular = Caixa("ckbRamalBloqueioCelular", QStringLiteral("Celular"), gpbBloqueio);
    ckbRamalBloqueioCobrar = Caixa("ckbRamalBloqueioCobrar", QStringLiteral("Lig. à Cobrar"), gpbBloqueio);
    ckbRamalBloqueioPrefixos = Caixa("ckbRamalBloqueioPrefixos", QStringLiteral("Prefixos(Padrões)"), gpbBloqueio);
    ckbRamalBloqueioPrefixosProg = Caixa("ckbRamalBloqueioPrefixosProg", QStringLiteral("Prefixos(Progs)"), gpbBloqueio);
    ckbRamalBloqueioFechadura = Caixa("ckbRamalBloqueioFechadura", QStringLiteral("Abrir Fechaduras"), gpbBloqueio);
    {
        auto* g = new QGridLayout(gpbBloqueio);
        g->addWidget(ckbRamalBloqueioCelular, 0, 0);
        g->addWidget(ckbRamalBloqueioCobrar, 0, 1);
        g->addWidget(ckbRamalBloqueioPrefixos, 1, 0);
        g->addWidget(ckbRamalBloqueioPrefixosProg, 1, 1);
        g->addWidget(ckbRamalBloqueioFechadura, 2, 0);
    }

    QGroupBox* gpbTipoTelefone = Grupo("gpbTipoTelefone", QStringLiteral(" Tipo de Telefone "));
    {
        // The nine buttons follow the TipoTelefone order. The click handler casts the button index
        // to TipoTelefone, and Mostra checks the button at TipoTelefoneExibido. They fill a 3×3
        // grid: button 7 (Sensor NF) goes to row 7/3 = 2, column 7%3 = 1.
        const char* nomes[9] = {"rbtnRamalNormal", "rbtnRamalIdentificador", "rbtnRamalIdEspecial",
                                "rbtnRamalFax",    "rbtnRamalModem",         "rbtnRamalInternet",
                                "rbtnRamalAlarme", "rbtnRamalSensorNF",      "rbtnRamalSensorNA"};
        const QStringList legendas = {QStringLiteral("Normal"),        QStringLiteral("Identific."),
                                      QStringLiteral("Id. Espec."),    QStringLiteral("Fax"),
                                      QStringLiteral("Modem"),         QStringLiteral("Internet"),
                                      QStringLiteral("Alarme/Alerta"), QStringLiteral("Sensor Porta(NF)"),
                                      QStringLiteral("Sensor Porta(NA)")};
        auto* g = new QGridLayout(gpbTipoTelefone);
        for (int k = 0; k < 9; ++k) {
            rbtnTipo[size_t(k)] = new QRadioButton(legendas[k], gpbTipoTelefone);
            rbtnTipo[size_t(k)]->setObjectName(QString::fromLatin1(nomes[k]));
            g->addWidget(rbtnTipo[size_t(k)], k / 3, k % 3);
        }
        rbtnTipo[5]->setObjectName(QStringLiteral("rbtnRamalInternet"));
        rbtnTipo[4]->setObjectName(QStringLiteral("rbtnRamalModem"));
    }

    QGroupBox* gpbSenhaParticular = Grupo("gpbSenhaParticular", QStringLiteral(" Senha Particular "));
    ckbMultiUsuario = Caixa("ckbMultiUsuario", QStringLiteral("Multiusuário ou"), gpbSenhaParticular);
    leCodUsuario = Numerico("leCodUsuario", 2, gpbSenhaParticular);
    leCodUsuario->setToolTip(QStringLiteral("Código do usuário com senha particular"));
    leNomeUsuario->setToolTip(QStringLiteral("Altera nome do usuário do ramal"));
    {
        auto* h = new QHBoxLayout(gpbSenhaParticular);
        h->addWidget(ckbMultiUsuario);
        h->addWidget(Rotulo(QStringLiteral("Código do Usuário:"), gpbSenhaParticular, "lbCodUsuario"));
        h->addWidget(leCodUsuario);
        h->addStretch();
    }

    // Features.
    QGroupBox* gpbEspeciais = Grupo("gpbEspeciaisRamal", QStringLiteral(" Facilidades do Ramal "));
    QWidget* pe = gpbEspeciais;
    ckbNaoPerturbe = Caixa("ckbNaoPerturbe", QStringLiteral("Não Perturbe do Ramal"), pe);
    ckbNoturno = Caixa("ckbNoturno", QStringLiteral("Noturno do Ramal"), pe);
    ckbCadeado = Caixa("ckbCadeado", QStringLiteral("Cadeado Eletrônico"), pe);
    eRamalSenha = Senha("eRamalSenha", pe);
    eRamalSenhaFech1 = Senha("eRamalSenhaFech1", pe);
    eRamalSenhaFech2 = Senha("eRamalSenhaFech2", pe);
    cmbDesvio = Lista("cmbDesvio", {QStringLiteral("Desativado"), QStringLiteral("Sempre"), QStringLiteral("Se ocupado"),
                                    QStringLiteral("Externo")},
                      pe);
    eDesvio = Numerico("eDesvio", 17, pe);
    // Lifts the width cap so the destination field can fill the two grid columns it spans in row
    // 3.
    eDesvio->setMaximumWidth(QWIDGETSIZE_MAX);
    cmbDespertador = Lista("cmbDespertador", {QStringLiteral("Desativado"), QStringLiteral("No mesmo dia"),
                                              QStringLiteral("No dia seguinte"), QStringLiteral("Todos os dias utéis"),
                                              QStringLiteral("Todos os dias")},
                           pe);
    meDespertador = Hora("meDespertador", pe);
    QStringList toques;
    // Ring types 0 to 10, eleven items, so the combo index equals the stored fbTipoToque.
    // MostraEspeciais shows a stored value above 10 as no selection.
    for (quint8 t = 0; t <= 10; ++t)
        toques << NomeTipoToque(t);
    cmbToques = Lista("cmbToques", toques, pe);
    // Item order equals the stored fbTipoHotLine, 0 to 9. The hot-line handler depends on these
    // positions: 8 is external number and 9 is intercom extension.
    cmbHotLine = Lista("cmbHotLine", {QStringLiteral("Nenhum"), QStringLiteral("p/ Atendedor"), QStringLiteral("p/ Ramal"),
                                      QStringLiteral("p/ Grupo"), QStringLiteral("p/ Tronco"),
                                      QStringLiteral("p/ Tronco Esp."), QStringLiteral("p/ Tronco Temporizado"),
                                      QStringLiteral("p/ Ramal Temporizado"), QStringLiteral("p/ Número Externo"),
                                      QStringLiteral("p/ Ramal Interfone")},
                       pe);
    eDestinoHotLine = Numerico("eDestinoHotLine", 5, pe);
    {
        auto* g = new QGridLayout(pe);
        g->addWidget(ckbNaoPerturbe, 0, 0, 1, 2);
        g->addWidget(ckbNoturno, 0, 2, 1, 2);
        g->addWidget(ckbCadeado, 1, 0, 1, 2);
        Linha(g, 1, QStringLiteral("Senha Cadeado:"), eRamalSenha, 2);
        Linha(g, 2, QStringLiteral("Senha 1 (Zet7):"), eRamalSenhaFech1);
        Linha(g, 2, QStringLiteral("Senha 2 (Zet7):"), eRamalSenhaFech2, 2);
        Linha(g, 3, QStringLiteral("Desvio:"), cmbDesvio);
        g->addWidget(eDesvio, 3, 2, 1, 2);
        Linha(g, 4, QStringLiteral("Despertador:"), cmbDespertador);
        g->addWidget(meDespertador, 4, 2);
        Linha(g, 5, QStringLiteral("Toque:"), cmbToques);
        Linha(g, 6, QStringLiteral("Hot Line:"), cmbHotLine);
        g->addWidget(eDestinoHotLine, 6, 2);
    }

    QGroupBox* gpbPermissoes = Grupo("gpbPermissoes", QStringLiteral(" Permissões "));
    {
        // Box k matches permission code 32+k in the click handler and the k-th fo field listed in
        // Mostra. Four boxes per row: box 5 (Recebe Difusão) lands at row 1, column 1.
        const char* nomes[7] = {"ckbCaptura", "ckbVideo", "ckbDifusao", "ckbVoiceMail", "ckbIntercala",
                                "ckbRecebeDifusao", "ckbCaixaPostal"};
        const QStringList legendas = {QStringLiteral("Captura"),    QStringLiteral("Vídeo/Atuador"),
                                      QStringLiteral("Difusão/Voz"), QStringLiteral("Voice Mail"),
                                      QStringLiteral("Intercala"),  QStringLiteral("Recebe Difusão"),
                                      QStringLiteral("Caixa Postal")};
        auto* g = new QGridLayout(gpbPermissoes);
        for (int k = 0; k < 7; ++k) {
            ckbPermissoes[size_t(k)] = Caixa(nomes[k], legendas[k], gpbPermissoes);
            g->addWidget(ckbPermissoes[size_t(k)], k / 4, k % 4);
        }
    }
    bbtnProgRamaisIguais = new QPushButton(QStringLiteral("Programar Ramais Iguais ao Ramal Atual"), this);
    bbtnProgRamaisIguais->setObjectName(QStringLiteral("bbtnProgRamaisIguais"));
    // Starts disabled. Mostra enables it only when SelecionaRamaisFaixa has a target.
    bbtnProgRamaisIguais->setEnabled(false);

    // Row 5 is empty and takes the stretch, keeping the groups packed at the top of the page.
    auto* g = new QGridLayout(this);
    g->addWidget(gpbNavegacaoRamais, 0, 0, 1, 2);
    g->addWidget(gpbProgramacoesRamal, 1, 0);
    g->addWidget(gpbEspeciais, 1, 1);
    g->addWidget(gpbBloqueio, 2, 0);
    g->addWidget(gpbTipoTelefone, 2, 1);
    g->addWidget(gpbSenhaParticular, 3, 0);
    g->addWidget(gpbPermissoes, 3, 1);
    g->addWidget(bbtnProgRamaisIguais, 4, 0, 1, 2, Qt::AlignLeft);
    g->setRowStretch(5, 1);

    // Range programming over the extension catalogue. Progress text and percentage go to
    // MostraAtualizacao, and FechaAtualizacao closes that display when told to.
    ProgFaixa = new TProgFaixa(C, CatalogoRamais(),
                               TProgFaixa::Servicos{[](const QString& Texto, int Percentual) {
                                                        MostraAtualizacao(Texto, Percentual);
                                                    },
                                                    [] { FechaAtualizacao(); }},
                               this);

    // Navigation.
    AoSair(leNavRamal, [this] {
        // A non-negative result is the extension index whose flexible number was typed; it becomes
        // current and the whole page is refilled. A refusal puts back the flexible number of
        // RamalAtual.
        const int i = RamalNavegacao(this->C, leNavRamal->text());
        // An emptied field only gets its number back: no number was refused.
        if (i < 0)
            Recusa(leNavRamal, this->C.Numeracao().RamalFlexivel(RamalAtual),
                   leNavRamal->text().isEmpty() ? QString()
                                                : QStringLiteral("Ramal Flexível: nenhum ramal tem esse número"));
        else
            MostraRamal(static_cast<quint16>(i));
    });

    // Settings.
    AoSair(eDescricaoRamal, [this] { ramal().fsDescricao = eDescricaoRamal->text(); });
    // The period type comes from cmbTipoCatRamal. If AlteraCategoria refuses item 7, the combo is
    // moved to item 8. Any other refusal leaves the combo as chosen.
    AoEscolher(cmbCategoriaRamal, [this](int Item) {
        guard(QStringLiteral("Erro ao programar categoria do ramal.\r\nErro: "), [&] {
            // currentIndex is -1 when nothing is selected. std::max turns that into 0 (Geral), so
            // the cast to quint8 never wraps to 255.
            const quint8 tipo = static_cast<quint8>(std::max(0, cmbTipoCatRamal->currentIndex()));
            if (!AlteraCategoria(this->C, r(), tipo, Item) && Item == 7)
                Preenche([&] { cmbCategoriaRamal->setCurrentIndex(8); });
        });
    });
    // A non-negative result is the category item to show for the newly chosen period. A negative
    // one leaves the category combo untouched.
    AoEscolher(cmbTipoCatRamal, [this](int Item) {
        guard(QStringLiteral("Erro ao programar tipo de categoria de ramal.\r\nErro: "), [&] {
            const int mostrar = AlteraTipoCategoria(this->C, r(), static_cast<quint8>(Item));
            if (mostrar >= 0)
                Preenche([&] { cmbCategoriaRamal->setCurrentIndex(mostrar); });
        });
    });
    // The field is always rewritten from TextoSubRotas after the attempt, so it shows what was
    // stored rather than what was typed.
    AoSair(eSubRotas, [this] {
        QString texto = eSubRotas->text();
        AlteraSubRotas(this->C, r(), texto);
        Preenche([&] { eSubRotas->setText(TextoSubRotas(this->C.Edicao, r())); });
    });
    AoClicar(ckbRamalRotaExecutiva, [this](bool Marcado) {
        guard(QStringLiteral("Erro ao programar rota executiva.\r\nErro: "),
              [&] { AlteraRotaExecutiva(this->C, r(), Marcado); });
    });
    // Each entry ties a checkbox to its block kind and error prefix. The lambda copies b because
    // the braced list is destroyed at the end of the for statement, while the handler runs later.
    struct Bloq {
        QCheckBox* Caixa;
        Bloqueio Qual;
        const char* Falha;
    };
    for (const Bloq& b : {Bloq{ckbRamalBloqueioCelular, Bloqueio::Celular,
                               "Erro ao programar bloqueio celular p/ ramal.\r\nErro: "},
                          Bloq{ckbRamalBloqueioCobrar, Bloqueio::Cobrar,
                               "Erro ao programar bloqueio cobrar p/ ramal.\r\nErro: "},
                          Bloq{ckbRamalBloqueioPrefixos, Bloqueio::PrefixosPadrao,
                               "Erro ao programar bloqueio prefixo padrão p/ ramal.\r\nErro: "},
                          Bloq{ckbRamalBloqueioPrefixosProg, Bloqueio::PrefixosProg,
                               "Erro ao programar bloqueio prefixo programaveis p/ ramal.\r\nErro: "}})
        AoClicar(b.Caixa, [this, b](bool Marcado) {
            guard(QString::fromUtf8(b.Falha), [&] { AlteraBloqueio(this->C, r(), b.Qual, Marcado); });
        });
    // A refused lock block is unchecked again; a refused removal is left as clicked.
    AoClicar(ckbRamalBloqueioFechadura, [this](bool Marcado) {
        guard(QStringLiteral("Erro ao programar bloqueio de fechaduras p/ ramal.\r\nErro: "), [&] {
            if (!AlteraBloqueioFechadura(this->C, r(), Marcado))
                Preenche([&] { ckbRamalBloqueioFechadura->setChecked(false); });
        });
    });
    // Connected with connect directly rather than through AoClicar, so it tests Preenchendo()
    // itself and ignores checks made by Mostra. MostraRamal runs outside guard, so the whole page
    // is redrawn from stored data even after a failed change. This matters because the phone type
    // decides which flash and delay fields are enabled.
    for (size_t k = 0; k < rbtnTipo.size(); ++k)
        connect(rbtnTipo[k], &QRadioButton::clicked, this, [this, k] {
            if (Preenchendo())
                return;
            guard(QStringLiteral("Erro ao programar tipo de ramal.\r\nErro: "), [&] {
                AlteraTipoTelefone(this->C, r(), static_cast<TipoTelefone>(k));
            });
            MostraRamal(RamalAtual);
        });
    // An empty field is ignored and stays empty until the next refill. A refusal restores the
    // stored delay text from ExibicaoFlash.
    AoSair(leRetardo, [this] {
        if (leRetardo->text().isEmpty())
            return;
        if (!AlteraRetardoSensor(this->C, r(), leRetardo->text()))
            Recusa(leRetardo, ExibicaoFlash(ramal()).Retardo, QStringLiteral("Retardo Sensor: 0 a 255 s"));
    });
    // The field is rewritten from fsNumeracao only when AlteraNumeroFlexivel returns without an
    // error, so it shows the number actually stored.
    AoSair(eRamalFlexivel, [this] {
        guard(QStringLiteral("Erro ao programar ramal flexivel.\r\nErro: "), [&] {
            AlteraNumeroFlexivel(this->C, r(), eRamalFlexivel->text());
            Preenche([&] { eRamalFlexivel->setText(this->C.Edicao.fsNumeracao[r()]); });
        });
    });
    AoSair(eTempoFlash, [this] {
        guard(QStringLiteral("Erro ao programar tempo flash.\r\nErro: "), [&] {
            const QString t = eTempoFlash->text();
            if (t.isEmpty())
                return;
            // A refusal is reported only when the text differs from the stored time, so retyping
            // the stored value is not an error. With 300 stored, typing "50" restores "300" with
            // the 100 to 2000 ms message, while typing "300" changes nothing.
            if (!AlteraTempoFlash(this->C, r(), t) && t != QString::number(ramal().fwTempoFlash))
                Recusa(eTempoFlash, QString::number(ramal().fwTempoFlash), QStringLiteral("T. Flash: 100 a 2000 ms"));
        });
    });
    AoSair(leNomeUsuario, [this] { ramal().fsNomeUsuario = leNomeUsuario->text(); });
    // The page is redrawn because Mostra disables the user-code field and checks this box whenever
    // fbCodUsuario is 254.
    AoClicar(ckbMultiUsuario, [this](bool Marcado) {
        AlteraMultiUsuarioRamal(this->C, r(), Marcado);
        MostraRamal(RamalAtual);
    });
    AoSair(leCodUsuario, [this] {
        // A refused code is replaced by the stored fbCodUsuario, formatted by FormataNenhum.
        if (!AlteraCodigoUsuarioRamal(this->C, r(), leCodUsuario->text()))
            Preenche([&] { leCodUsuario->setText(FormataNenhum(ramal().fbCodUsuario, true)); });
    });
    // Cameras are typed from 1 and stored from 0. With 4 cameras, typing "3" stores 2, and "5" is
    // refused with "Camera: 1 a 4". An empty field stores 255 and always resends. A number equal
    // to the stored one sends nothing.
    AoSair(leCameraRamal, [this] {
        TRRamal& rr = ramal();
        const QString t = leCameraRamal->text();
        bool ok = false;
        const int n = t.toInt(&ok);
        if (t.isEmpty()) {
            rr.fbCamera = 255;
            EfeProgRamalCamera(this->C, r(), 0);
        } else if (ok && n >= 1 && n <= this->C.Edicao.fbNumCameras) {
            if (n - 1 != rr.fbCamera) {
                rr.fbCamera = static_cast<quint8>(n - 1);
                EfeProgRamalCamera(this->C, r(), 0);
            }
        } else {
            bool hab = false;
            Recusa(leCameraRamal, TextoCamera(this->C.Edicao, r(), hab),
                   QStringLiteral("Camera: 1 a %1").arg(this->C.Edicao.fbNumCameras));
        }
    });

    // Features.
    struct Op {
        QCheckBox* Caixa;
        Opcao Qual;
        const char* Falha;
    };
    // Same table pattern as Bloq, with o copied into each handler for the same lifetime reason.
    for (const Op& o : {Op{ckbNaoPerturbe, Opcao::NaoPerturbe, "Erro ao programar não perturbe.\r\nErro: "},
                        Op{ckbNoturno, Opcao::Noturno, "Erro ao programar ramal noturno.\r\nErro: "},
                        Op{ckbCadeado, Opcao::Cadeado, "Erro ao programar ramal cadeado.\r\nErro: "}})
        AoClicar(o.Caixa, [this, o](bool Marcado) {
            guard(QString::fromUtf8(o.Falha), [&] { AlteraOpcao(this->C, r(), o.Qual, Marcado); });
        });
    // Refused only when the text differs from the stored password as TextoSenha shows it.
    // SenhaDeVolta supplies the text put back.
    AoSair(eRamalSenha, [this] {
        guard(QStringLiteral("Erro ao programar senha do ramal.\r\nErro: "), [&] {
            if (!AlteraSenhaCadeado(this->C, r(), eRamalSenha->text()) &&
                eRamalSenha->text() != TextoSenha(ramal().fwSenha))
                Recusa(eRamalSenha, SenhaDeVolta(ramal().fwSenha), QStringLiteral("Senha Cadeado: 4 dígitos"));
        });
    });
    // One handler body serves both lock passwords. f selects the stored field and error text, and
    // campo is copied so each handler keeps its own field.
    for (int f = 1; f <= 2; ++f) {
        QLineEdit* campo = f == 1 ? eRamalSenhaFech1 : eRamalSenhaFech2;
        AoSair(campo, [this, f, campo] {
            guard(f == 1 ? QStringLiteral("Erro ao programar senha fech1 do ramal.\r\nErro: ")
                         : QStringLiteral("Erro ao programar senha fech2 do ramal.\r\nErro: "),
                  [&] {
                      // Read before AlteraSenhaFechadura runs, so a refusal restores the value
                      // held before this edit.
                      const quint16 armazenada = f == 1 ? ramal().fwSenhaFech1 : ramal().fwSenhaFech2;
                      if (!AlteraSenhaFechadura(this->C, r(), f, campo->text()) &&
                          campo->text() != TextoSenha(armazenada))
                          Recusa(campo, SenhaDeVolta(armazenada),
                                 QStringLiteral("Senha Zet7: 4 dígitos, ou vazia para remover"));
                  });
        });
    }
    // MostraEspeciais runs outside guard, so the features group is redrawn from stored data,
    // including the destination field's enabled state, even when the change failed.
    AoEscolher(cmbDesvio, [this](int Item) {
        guard(QStringLiteral("Erro ao programar desvio ramal.\r\nErro: "), [&] { AlteraModoDesvio(this->C, r(), Item); });
        MostraEspeciais();
    });
    // An empty destination is ignored; a refused one is cleared from the field.
    AoSair(eDesvio, [this] {
        guard(QStringLiteral("Erro ao programar desvio ramal.\r\nErro: "), [&] {
            if (eDesvio->text().isEmpty())
                return;
            if (!AlteraDestinoDesvio(this->C, r(), eDesvio->text()))
                Preenche([&] { eDesvio->clear(); });
        });
    });
    // The time field is split as "HH:MM": "07:30" gives hours "07" (left 2) and minutes "30" (mid
    // 3, 2). Item 0 redraws the group, which empties and disables the time field; any other item
    // enables it for typing.
    AoEscolher(cmbDespertador, [this](int Item) {
        guard(QStringLiteral("Erro ao programar despertador.\r\nErro: "), [&] {
            const QString t = meDespertador->text();
            AlteraModoDespertador(this->C, r(), Item, t.left(2), t.mid(3, 2));
        });
        if (Item == 0)
            MostraEspeciais();
        else
            meDespertador->setEnabled(true);
    });
    // Sends the typed time with the mode currently chosen in cmbDespertador.
    AoSair(meDespertador, [this] {
        guard(QStringLiteral("Erro ao programar despertador.\r\nErro: "), [&] {
            const QString t = meDespertador->text();
            AlteraHoraDespertador(this->C, r(), cmbDespertador->currentIndex(), t.left(2), t.mid(3, 2));
        });
    });
    AoEscolher(cmbToques, [this](int Item) {
        guard(QStringLiteral("Erro ao programar tipo de toque.\r\nErro: "), [&] { AlteraTipoToque(this->C, r(), Item); });
    });
    // On refusal the group is redrawn from stored data. For items other than 8 and 9 the combo is
    // then forced to 0 (Nenhum). Re-choosing the stored type changes nothing.
    AoEscolher(cmbHotLine, [this](int Item) {
        guard(QStringLiteral("Erro ao programar hot line.\r\nErro: "), [&] {
            // The type stored before the change, kept so that re-choosing it keeps the current
            // destination.
            const quint8 antes = ramal().fbTipoHotLine;
            if (!AlteraTipoHotLine(this->C, r(), Item)) {
                MostraHotLine();
                if (Item != 8 && Item != 9)
                    Preenche([&] { cmbHotLine->setCurrentIndex(0); });
                return;
            }
            if (Item == antes)
                return;
            Preenche([&] { eDestinoHotLine->clear(); });
            // A destination can be typed only for items 2, 3, 5, 6 and 7: extension, group,
            // special trunk, timed trunk and timed extension. It is cleared for every new type.
            const bool destino = Item == 2 || Item == 3 || Item == 5 || Item == 6 || Item == 7;
            eDestinoHotLine->setEnabled(destino);
        });
    });
    // The type comes from the combo's current item. An empty destination is ignored, a refusal
    // only emits Recusado, and in both accepted and refused cases the group is redrawn from stored
    // data.
    AoSair(eDestinoHotLine, [this] {
        guard(QStringLiteral("Erro ao programar destino hotline.\r\nErro: "), [&] {
            const int tipo = cmbHotLine->currentIndex();
            if (eDestinoHotLine->text().isEmpty())
                return;
            if (!AlteraDestinoHotLine(this->C, r(), tipo, eDestinoHotLine->text()))
                emit Recusado(QStringLiteral("Hot Line: destino inválido para o tipo escolhido"));
            MostraHotLine();
        });
    });
    AoSair(eRamalChefeSecretaria, [this] {
        guard(QStringLiteral("Erro ao programar chefe/secretaria.\r\nErro: "), [&] {
            AlteraChefeSecretaria(this->C, r(), eRamalChefeSecretaria->text());
            // The stored result is shown as that extension's flexible number, or left empty when
            // it is Pabx::Nenhum.
            const quint16 p = ramal().fwChefeSecretaria;
            Preenche([&] {
                eRamalChefeSecretaria->setText(p == Pabx::Nenhum ? QString() : this->C.Numeracao().RamalFlexivel(p));
            });
        });
    });
    for (size_t k = 0; k < ckbPermissoes.size(); ++k)
        AoClicar(ckbPermissoes[k], [this, k](bool Marcado) {
            guard(QStringLiteral("Erro ao programar permissões de ramal.\r\nErro: "), [&] {
                // Box k is sent as permission code 32+k: Captura as 32, Caixa Postal as 38. A
                // refusal unchecks the box.
                if (!Permissoes(this->C, r(), 32 + int(k), Marcado))
                    Preenche([&] { ckbPermissoes[k]->setChecked(false); });
            });
        });
    connect(bbtnProgRamaisIguais, &QPushButton::clicked, this, &TPaginaRamais::bbtnProgRamaisIguaisClick);
}

// Limits the four fields that hold extension numbers to the given digit count, never below 1:
// Digitos 0 limits them to one digit.
void TPaginaRamais::DefineDigitos(int Digitos)
{
    for (QLineEdit* e : {eRamalChefeSecretaria, eDestinoHotLine, eRamalFlexivel, leNavRamal})
        LimitaDigitacao(e, std::max(1, Digitos));
}

// ProximoRamal picks the neighbouring extension index in the chosen direction from RamalAtual.
void TPaginaRamais::updRamalClick(bool Proximo)
{
    using namespace RegrasRamal;
    MostraRamal(ProximoRamal(C, RamalAtual, Proximo));
}

// An out-of-range index falls back to extension 0. For example, Pabx::Ramais itself shows
// extension 0.
void TPaginaRamais::MostraRamal(quint16 Indice)
{
    RamalAtual = Indice < Pabx::Ramais ? Indice : 0;
    Mostra();
}

// Fills every widget from the stored data of RamalAtual inside Preenche, with errors reported
// through guard. RamalAtual is reset to 0 if it is out of range.
void TPaginaRamais::Mostra()
{
    using namespace RegrasRamal;
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar as programações de ramal.\r\nErro: "), [&] {
            if (RamalAtual >= Pabx::Ramais)
                RamalAtual = 0;
            const TRRamal& rr = ramal();
            const TNumeracao n = C.Numeracao();
            eSubRotas->setText(TextoSubRotas(C.Edicao, r()));
            eRamalAtual->setText(QString::number(RamalAtual + C.Pabx.fwNumeracaoIni));
            leNavRamal->setText(n.RamalFlexivel(r()));
            eDescricaoRamal->setText(rr.fsDescricao);
            // A period type above 2 is shown as Geral (0), and the category is looked up for that
            // same period.
            cmbTipoCatRamal->setCurrentIndex(rr.fbTipoCatRamal <= 2 ? rr.fbTipoCatRamal : 0);
            cmbCategoriaRamal->setCurrentIndex(CategoriaExibida(rr, rr.fbTipoCatRamal <= 2 ? rr.fbTipoCatRamal : 0));
            ckbRamalRotaExecutiva->setChecked(rr.fbRotaExecutiva);
            ckbRamalBloqueioCelular->setChecked(BloqueioMarcado(rr, Bloqueio::Celular));
            ckbRamalBloqueioCobrar->setChecked(BloqueioMarcado(rr, Bloqueio::Cobrar));
            ckbRamalBloqueioPrefixos->setChecked(BloqueioMarcado(rr, Bloqueio::PrefixosPadrao));
            ckbRamalBloqueioPrefixosProg->setChecked(BloqueioMarcado(rr, Bloqueio::PrefixosProg));
            ckbRamalBloqueioFechadura->setChecked(rr.fbBloqueioFechaduras);
            rbtnTipo[size_t(TipoTelefoneExibido(rr))]->setChecked(true);
            eRamalFlexivel->setText(C.Edicao.fsNumeracao[r()]);
            const TExibicaoFlash f = ExibicaoFlash(rr);
            eTempoFlash->setText(f.Flash);
            eTempoFlash->setEnabled(f.FlashHabilitado);
            leRetardo->setText(f.Retardo);
            leRetardo->setEnabled(f.RetardoHabilitado);
            leNomeUsuario->setText(rr.fsNomeUsuario);
            leCodUsuario->setText(FormataNenhum(rr.fbCodUsuario, true));
            // A user code of 254 means multi-user: the box is checked and the code field disabled.
            ckbMultiUsuario->setChecked(rr.fbCodUsuario == 254);
            leCodUsuario->setEnabled(rr.fbCodUsuario != 254);
            bool camera = false;
            leCameraRamal->setText(TextoCamera(C.Edicao, r(), camera));
            leCameraRamal->setEnabled(camera);
            eRamalChefeSecretaria->setText(rr.fwChefeSecretaria == Pabx::Nenhum ? QString()
                                                                                : n.RamalFlexivel(rr.fwChefeSecretaria));
            const std::array<quint8, 7> permissoes = {rr.foCaptura,     rr.foVideo,         rr.foDifusao,
                                                      rr.foVoiceMail,   rr.foIntercalacao,  rr.foRecebeDifusao,
                                                      rr.foCaixaPostal};
            for (size_t k = 0; k < 7; ++k)
                ckbPermissoes[k]->setChecked(permissoes[k]);
            MostraHotLine();
            MostraEspeciais();
            // Enabled only while a selector is installed, matching the early return in
            // bbtnProgRamaisIguaisClick.
            bbtnProgRamaisIguais->setEnabled(static_cast<bool>(::SelecionaRamaisFaixa));
        });
    });
}

// Redraws the features group from stored data inside Preenche.
void TPaginaRamais::MostraEspeciais()
{
    using namespace RegrasRamal;
    Preenche([&] {
        const TRRamal& rr = ramal();
        ckbNaoPerturbe->setChecked(rr.fbNaoPerturbe);
        ckbNoturno->setChecked(rr.fbNoturno);
        ckbCadeado->setChecked(rr.fbCadeado);
        eRamalSenha->setText(TextoSenha(rr.fwSenha));
        eRamalSenhaFech1->setText(TextoSenha(rr.fwSenhaFech1));
        eRamalSenhaFech2->setText(TextoSenha(rr.fwSenhaFech2));
        // The transfer combo moves only when ItemDesvio maps the stored type to an item; otherwise
        // it keeps its current item.
        const int desvio = ItemDesvio(rr.fbTipoDesvio);
        if (desvio >= 0)
            cmbDesvio->setCurrentIndex(desvio);
        bool habilitado = false;
        eDesvio->setText(TextoDestinoDesvio(C, r(), habilitado));
        eDesvio->setEnabled(habilitado);
        // Alarm mode 0 disables and empties the time field. Any other mode shows hour and minute
        // as "HH:MM" through FormataNenhum.
        const int despertador = TipoDespertadorParaIndice(rr.fbTipoDespertador);
        cmbDespertador->setCurrentIndex(despertador);
        meDespertador->setEnabled(despertador != 0);
        meDespertador->setText(despertador != 0 ? FormataNenhum(rr.fbHora, true) + QLatin1Char(':') +
                                                      FormataNenhum(rr.fbMin, true)
                                                : QString());
        // A ring type above 10 leaves the combo with no selection.
        cmbToques->setCurrentIndex(rr.fbTipoToque <= 10 ? rr.fbTipoToque : -1);
    });
}

// Redraws the hot-line type and destination from stored data. A type above 9 shows no selection,
// and the destination's text and enabled state come from TextoDestinoHotLine.
void TPaginaRamais::MostraHotLine()
{
    using namespace RegrasRamal;
    Preenche([&] {
        const TRRamal& rr = ramal();
        cmbHotLine->setCurrentIndex(rr.fbTipoHotLine <= 9 ? rr.fbTipoHotLine : -1);
        bool habilitado = false;
        eDestinoHotLine->setText(TextoDestinoHotLine(C, r(), habilitado));
        eDestinoHotLine->setEnabled(habilitado);
    });
}

// Does nothing without a selector. Otherwise TProgFaixa copies RamalAtual to the selected
// extensions.
void TPaginaRamais::bbtnProgRamaisIguaisClick()
{
    if (!::SelecionaRamaisFaixa)
        return;
    guard(QStringLiteral("Erro ao realizar a programação de faixa de todos ramais.\r\nErro: "), [&] {
        const auto selecao = ::SelecionaRamaisFaixa();
        // When the selector returns no selection, value_or passes a value-initialized array, so
        // every flag is false.
        ProgFaixa->Inicia(RamalAtual, selecao.value_or(std::array<bool, Pabx::Ramais>{}));
    });
}
