/*
 * Edits the RFID tag list through TModeloTagsRFID and shows a read-only panel of one door phone.
 * That door phone follows the index supplied by PorteiroAtual and is skipped when it has no locks.
 * Its two buttons send either everything (mode 0) or only the changes (mode 1) through a
 * TEnvioPorteiro. Its services call back into this page for the terminal command, the live state
 * of the door phone being sent to, and the progress window. Sending first checks permission and
 * then fixes the target door phone, so stepping the panel during a send does not change it.
 */
#include "programming/ui/PaginaRFID.h"

#include "core/ui/FrmAtualizacao.h"
#include "platform/ErrorGuard.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "programming/extcommands/ProgsPorteiro.h"
#include "programming/extcommands/TagsRFID.h"
#include "programming/ui/ModeloTagsRFID.h"
#include "programming/ui/SomenteConsulta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The tag and apartment cells take digits only; the name any text.
class TDelegadoTagsRFID : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Digit-only cells still open the delegate's default editor; a validator is added only when
    // that editor is a line edit.
    QWidget* createEditor(QWidget* Pai, const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(Pai, Opcao, Indice);
        auto* e = qobject_cast<QLineEdit*>(w);
        if (e && (Indice.column() == TModeloTagsRFID::Tag || Indice.column() == TModeloTagsRFID::Apto))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        return w;
    }
};

}

TPaginaRFID::TPaginaRFID(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    // The model is parented to the page and built over the same command context.
    Modelo = new TModeloTagsRFID(C, this);
    stgTags = new QTableView(this);
    stgTags->setObjectName(QStringLiteral("stgTags"));
    stgTags->setModel(Modelo);
    stgTags->setItemDelegate(new TDelegadoTagsRFID(stgTags));
    stgTags->verticalHeader()->hide();
    stgTags->verticalHeader()->setDefaultSectionSize(20);
    // Widths of the five columns in order; the last column also stretches to fill the view.
    const int larguras[5] = {40, 90, 80, 180, 70};
    for (int c = 0; c < 5; ++c)
        stgTags->setColumnWidth(c, larguras[c]);
    stgTags->horizontalHeader()->setStretchLastSection(true);

    auto* notas = new QLabel(QStringLiteral("Insira as Tags, Aptos e Nome dos Usuários para registro nos relatórios de "
                                            "acesso:"),
                             this);
    notas->setWordWrap(true);
    auto* obs = new QLabel(QStringLiteral("Obs: Esta informação não fica registrada no PABX, apenas nas configurações do "
                                          "VEK.."),
                           this);
    obs->setWordWrap(true);

    QGroupBox* painel = Grupo("gpbPorteiroRFID", QStringLiteral(" Porteiro "));
    leRamalRFID = Numerico("leRamalRFID", 8, painel);
    leBlocoRFID = Numerico("leBlocoRFID", 3, painel);
    lePorteiroRFID = Numerico("lePorteiroRFID", 2, painel);
    eSenhaPorteiro = Senha("eSenhaPorteiro", painel);
    udNavegPorteirosRFIDAnterior = Seta("udNavegPorteirosRFIDAnterior", false, painel);
    udNavegPorteirosRFIDProximo = Seta("udNavegPorteirosRFIDProximo", true, painel);
    // The panel only shows the door phone; it is chosen with the arrows, not typed.
    for (QLineEdit* e : {leRamalRFID, leBlocoRFID, lePorteiroRFID, eSenhaPorteiro})
        e->setReadOnly(true);
    btnReprogramarRFID = new QPushButton(QStringLiteral("&Reprogramar"), painel);
    btnReprogramarRFID->setObjectName(QStringLiteral("btnReprogramarRFID"));
    btnReprogramarRFID->setToolTip(QStringLiteral("Enviar as programações"));
    btnAtualizarRFID = new QPushButton(QStringLiteral("&Atualizar"), painel);
    btnAtualizarRFID->setObjectName(QStringLiteral("btnAtualizarRFID"));
    btnAtualizarRFID->setToolTip(QStringLiteral("Enviar apenas as TAGs novas/alteradas ou apagadas"));
    // Enabled only while the model reports changed tags through Modificadas.
    btnAtualizarRFID->setEnabled(false);
    {
        auto* g = new QGridLayout(painel);
        auto* aviso = new QLabel(QStringLiteral("Função suportada apenas para porteiros Zet7 com firmware R1.08 ou superior!"));
        aviso->setWordWrap(true);
        g->addWidget(aviso, 0, 0, 1, 2);
        auto* rotulo = new QLabel(QStringLiteral("Porteiro:"));
        rotulo->setBuddy(lePorteiroRFID);
        auto* porteiro = new QHBoxLayout;
        porteiro->addWidget(lePorteiroRFID);
        porteiro->addWidget(udNavegPorteirosRFIDAnterior);
        porteiro->addWidget(udNavegPorteirosRFIDProximo);
        porteiro->addStretch();
        g->addWidget(rotulo, 1, 0);
        g->addLayout(porteiro, 1, 1);
        Linha(g, 2, QStringLiteral("Ramal:"), leRamalRFID);
        Linha(g, 3, QStringLiteral("Bloco:"), leBlocoRFID);
        Linha(g, 4, QStringLiteral("Senha de Programação do Zet7:"), eSenhaPorteiro);
        g->addWidget(btnReprogramarRFID, 5, 0);
        g->addWidget(btnAtualizarRFID, 5, 1);
        g->setRowStretch(6, 1);
    }
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(notas);
    esquerda->addWidget(stgTags, 1);
    esquerda->addWidget(obs);
    auto* h = new QHBoxLayout(this);
    h->addLayout(esquerda, 3);
    h->addWidget(painel, 1);

    connect(Modelo, &TModeloTagsRFID::Modificadas, btnAtualizarRFID, &QPushButton::setEnabled);
    // Mode 0 sends all the programming and mode 1 only new, changed or deleted tags, as the
    // tooltips say.
    connect(btnReprogramarRFID, &QPushButton::clicked, this, [this] { btnEnviarRFIDClick(0); });
    connect(btnAtualizarRFID, &QPushButton::clicked, this, [this] { btnEnviarRFIDClick(1); });

    // The door phone of the panel is taken when the sending starts, so that
    // stepping to another door phone meanwhile checks the one being called.
    TEnvioPorteiro::Servicos s;
    s.ComandoTerminal = [this](quint8 Acao, const QString& Digitos) {
        // Reports failure when no terminal command has been set.
        return ComandoTerminal && ComandoTerminal(Acao, Digitos);
    };
    s.EstadoPorteiro = [this] {
        // Reads porteiroEnvio_ at each call. An extension outside the Pabx::Ramais table reports
        // state 0.
        const quint16 r = this->C.Edicao.Porteiros[size_t(porteiroEnvio_)].fwRamal;
        return r < Pabx::Ramais ? this->C.Pabx.EstadoTerminal.Ramais[r].Estado : quint8(0);
    };
    s.MostraProgresso = [](const QString& Texto, int Percentual) { MostraAtualizacao(Texto, Percentual); };
    s.FechaProgresso = [] { FechaAtualizacao(); };
    Envio = std::make_unique<TEnvioPorteiro>(TEnvioPorteiro::Tipo::Tags, std::move(s));
}

// Defined here, where TEnvioPorteiro is a complete type, as the std::unique_ptr member requires.
TPaginaRFID::~TPaginaRFID() = default;

void TPaginaRFID::Mostra()
{
    // Reloads the tag table from the working copy before the panel is refilled.
    Modelo->Recarrega();
    MostraPorteiro();
}

void TPaginaRFID::MostraPorteiro()
{
    // With no PorteiroAtual callback the panel uses door phone 0. Any index is clamped to the door
    // phones in use, so -3 becomes 0.
    const int p = std::clamp(PorteiroAtual ? PorteiroAtual() : 0, 0, Pabx::PorteirosUsados - 1);
    // A door phone of the services board takes no tags: the panel keeps the
    // door phone it showed.
    if (PorteiroSemFechaduras(C.Edicao, quint8(p)))
        return;
    // Only a door phone with locks becomes the panel's door phone and therefore a possible send
    // target.
    porteiroPainel_ = p;
    Preenche([&] {
        const TRPorteiro& porteiro = C.Edicao.Porteiros[size_t(p)];
        const auto d2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        lePorteiroRFID->setText(d2(p + 1));
        leRamalRFID->setText(C.Numeracao().RamalFlexivel(porteiro.fwRamal));
        leBlocoRFID->setText(d2(porteiro.fbBloco));
        // The programming password comes from TagsRFID and is the same for every door phone.
        eSenhaPorteiro->setText(TagsRFID::SenhaProgramacaoPorteiro());
    });
}

void TPaginaRFID::btnEnviarRFIDClick(int Modo)
{
    // Writing a door phone's tags is a change of the programming.
    if (!PodeAlterarProgramacao()) {
        // Refused before anything is sent.
        RecusaAlteracao();
        return;
    }
    guard(QStringLiteral("Erro ao efetuar programações do porteiro.\r\nErro: "), [&] {
        // The target is fixed here at the panel's door phone, and a negative panel index becomes
        // door phone 0.
        porteiroEnvio_ = std::max(porteiroPainel_, 0);
        // The working-copy tags and the live tags both go to the send, along with the password and
        // extension shown in the panel.
        TagsRFID::IniciaEnvio(*Envio, Modo, C.Edicao.Tags, C.Vivo().Tags, eSenhaPorteiro->text(),
                              leRamalRFID->text());
    });
}
