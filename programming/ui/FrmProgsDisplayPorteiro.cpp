/*
 * A dialog that edits one doorman's display: two text lines and a directory of numbers with their
 * texts, for the doorman indexed by TPaginaInterfones::PorteiroAtual. MostraProgPorteiro fills the
 * fields from the working copy, and SalvaProgsDisplay writes them back. The arrows move the shared
 * index around the ring and refill the dialog. Enviar saves, then hands the doorman's display data
 * to a TEnvioPorteiro, which sends through the caller's terminal command and shows progress in the
 * update window. Every path through reject, closing included, stops a send in progress.
 */
#include "programming/ui/FrmProgsDisplayPorteiro.h"

#include "programming/ui/FrmEdicaoTabela.h"
#include "core/ui/FrmAtualizacao.h"
#include "core/users/Permissoes.h"
#include "core/users/Usuario.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/extcommands/DisplayPorteiro.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "programming/ui/CoresGrade.h"
#include "programming/ui/PaginaInterfones.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column 0 holds the fixed order number. The other two columns can be edited, and MaximoNome caps
// the text column.
constexpr int ColunaNumero = 1, ColunaNome = 2, MaximoNome = 14;

// The directory's cells: the number column takes what a logical number
// takes, the name column up to 14 characters.
class TDelegadoDiretorio : public QStyledItemDelegate {
public:
    // Keeps a reference to the context, so the context must outlive the delegate and its grid.
    TDelegadoDiretorio(const TContextoComandos& C, QObject* Pai) : QStyledItemDelegate(Pai), c_(C) {}
    QWidget* createEditor(QWidget* Pai, const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(Pai, Opcao, Indice);
        // Text cells get a length limit. Number cells get this delegate as their key filter. The
        // const_cast is needed because createEditor is const and installEventFilter needs a
        // non-const object.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (Indice.column() == ColunaNome)
                LimitaDigitacao(e, MaximoNome);
            else
                e->installEventFilter(const_cast<TDelegadoDiretorio*>(this));
        }
        return w;
    }
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::KeyPress) {
            auto* e = qobject_cast<QLineEdit*>(Objeto);
            const QString t = static_cast<QKeyEvent*>(Evento)->text();
            // Each key that has text is checked against the editor's current text and the maximum
            // digit count, taken as at least 1. A rejected key is consumed by returning true, so
            // it never reaches the editor.
            if (e && !t.isEmpty() &&
                !AceitaTeclaNumero(c_.Pabx, e->text(), t.at(0), std::max<int>(1, c_.Pabx.fbNumMaxDigitos)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(Objeto, Evento);
    }

private:
    const TContextoComandos& c_;
};

}

TfrmProgsDisplayPorteiro::TfrmProgsDisplayPorteiro(TContextoComandos& Contexto,
                                                   std::function<bool(quint8, const QString&)> ComandoTerminal,
                                                   QWidget* parent)
    : QDialog(parent), C(Contexto)
{
    setWindowTitle(QStringLiteral("Display Porteiro"));
    auto somenteLeitura = [this](const char* Nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Nome));
        e->setReadOnly(true);
        e->setMaximumWidth(60);
        return e;
    };
    lePorteiro = somenteLeitura("lePorteiro");
    leRamal = somenteLeitura("leRamal");
    leBloco = somenteLeitura("leBloco");
    auto linha = [this](const char* Nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Nome));
        e->setMaxLength(16);
        return e;
    };
    leDisplayLinha1 = linha("leDisplayLinha1");
    leDisplayLinha2 = linha("leDisplayLinha2");
    udAnterior = new QToolButton(this);
    udAnterior->setArrowType(Qt::LeftArrow);
    udProximo = new QToolButton(this);
    udProximo->setArrowType(Qt::RightArrow);
    // One row per display text and three columns: order, number and text.
    stgNumeracao = new QTableWidget(Pabx::DisplayTextosUsados, 3, this);
    stgNumeracao->setObjectName(QStringLiteral("stgNumeracao"));
    stgNumeracao->setHorizontalHeaderLabels({QString(), QStringLiteral("Número"), QStringLiteral("Texto")});
    stgNumeracao->verticalHeader()->hide();
    stgNumeracao->setColumnWidth(0, 30);
    stgNumeracao->setColumnWidth(ColunaNumero, 60);
    stgNumeracao->horizontalHeader()->setStretchLastSection(true);
    stgNumeracao->setItemDelegate(new TDelegadoDiretorio(C, stgNumeracao));
    // Order labels are zero-padded, so row 0 reads "01". With only ItemIsEnabled set, they cannot
    // be selected or edited.
    for (int r = 0; r < Pabx::DisplayTextosUsados; ++r) {
        auto* ordem = new QTableWidgetItem(QString::asprintf("%02d", r + 1));
        ordem->setFlags(Qt::ItemIsEnabled);
        stgNumeracao->setItem(r, 0, ordem);
        for (int c : {ColunaNumero, ColunaNome}) {
            auto* item = new QTableWidgetItem;
            // Every second entry is shaded; the order column is not.
            if (r % 2 == 1)
                item->setBackground(CorCeuAzul);
            stgNumeracao->setItem(r, c, item);
        }
    }
    auto botao = [this](const char* Nome, const QString& Legenda, const QString& Dica) {
        return BotaoDialogoTabela(this, Nome, Legenda, Dica);
    };
    btnEnviar = botao("btnEnviar", QStringLiteral("&Enviar"), QStringLiteral("Enviar as programações"));
    btnOK = botao("btnOK", QStringLiteral("&OK"), QStringLiteral("Sair e salvar as programações"));
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"), QString());
    btnSair = botao("btnSair", QStringLiteral("Sai&r"), QStringLiteral("Sair sem salvar as programações"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Porteiro:")), 0, 0);
    auto* nav = new QHBoxLayout;
    nav->addWidget(lePorteiro);
    nav->addWidget(udAnterior);
    nav->addWidget(udProximo);
    nav->addStretch();
    g->addLayout(nav, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ramal:")), 1, 0);
    g->addWidget(leRamal, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Bloco:")), 2, 0);
    g->addWidget(leBloco, 2, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Linha1:")), 3, 0);
    g->addWidget(leDisplayLinha1, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Linha2:")), 4, 0);
    g->addWidget(leDisplayLinha2, 4, 1);
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(btnEnviar);
    fim->addWidget(btnOK);
    fim->addWidget(btnCancelar);
    fim->addWidget(btnSair);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(stgNumeracao, 1);
    v->addLayout(fim);
    resize(340, 560);

    // The send reports progress through the shared update window and uses the caller's terminal
    // command.
    TEnvioPorteiro::Servicos s;
    s.ComandoTerminal = std::move(ComandoTerminal);
    s.MostraProgresso = [](const QString& Texto, int Percentual) { MostraAtualizacao(Texto, Percentual); };
    s.FechaProgresso = [] { FechaAtualizacao(); };
    envio_ = std::make_unique<TEnvioPorteiro>(TEnvioPorteiro::Tipo::Display, std::move(s));

    connect(udAnterior, &QToolButton::clicked, this, [this] { Navega(false); });
    connect(udProximo, &QToolButton::clicked, this, [this] { Navega(true); });
    // Cancelar and Sair both reject, so only OK and Enviar save the fields.
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmProgsDisplayPorteiro::reject);
    connect(btnSair, &QPushButton::clicked, this, &TfrmProgsDisplayPorteiro::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        SalvaProgsDisplay();
        accept();
    });
    connect(btnEnviar, &QPushButton::clicked, this, [this] {
        // Saving first means the send uses what is on screen. The target extension is the one
        // shown in leRamal.
        SalvaProgsDisplay();
        const auto& p = C.Edicao.Porteiros[size_t(TPaginaInterfones::PorteiroAtual)];
        DisplayPorteiro::EnviaProgsDisplay(*envio_, p.Display, leRamal->text());
    });
    // Filled once when the dialog is built; after that, only navigation refills it.
    MostraProgPorteiro();
}

TfrmProgsDisplayPorteiro::~TfrmProgsDisplayPorteiro() = default;

void TfrmProgsDisplayPorteiro::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each time the dialog is shown, it may warn about the display according to the firmware
    // version.
    DisplayPorteiro::AvisaVersaoDisplay(C.Pabx.fsVersaoSoftware);
}

void TfrmProgsDisplayPorteiro::reject()
{
    // Stops any send in progress before the dialog closes.
    envio_->Para();
    QDialog::reject();
}

void TfrmProgsDisplayPorteiro::MostraProgPorteiro()
{
    guard(QStringLiteral("Erro ao mostrar as programações do porteiro.\r\nErro: "), [&] {
        // The clamp keeps the index valid: -1 becomes 0 and anything past the end becomes
        // PorteirosUsados - 1.
        const int p = std::clamp(TPaginaInterfones::PorteiroAtual, 0, Pabx::PorteirosUsados - 1);
        const DisplayPorteiro::TTelaDisplay t = DisplayPorteiro::MostraProgPorteiro(C.Pabx, C.Edicao, quint8(p));
        lePorteiro->setText(t.Porteiro);
        leRamal->setText(t.Ramal);
        leBloco->setText(t.Bloco);
        leDisplayLinha1->setText(t.Linha1);
        leDisplayLinha2->setText(t.Linha2);
        for (int r = 0; r < Pabx::DisplayTextosUsados; ++r) {
            // value(r) gives an empty string when a list is shorter than the grid, so the extra
            // rows are cleared.
            stgNumeracao->item(r, ColunaNumero)->setText(t.Numeros.value(r));
            stgNumeracao->item(r, ColunaNome)->setText(t.Nomes.value(r));
        }
    });
}

void TfrmProgsDisplayPorteiro::SalvaProgsDisplay()
{
    guard(QStringLiteral("Erro ao salvar programações do porteiro.\r\nErro: "), [&] {
        QStringList numeros, nomes;
        for (int r = 0; r < Pabx::DisplayTextosUsados; ++r) {
            numeros << stgNumeracao->item(r, ColunaNumero)->text();
            nomes << stgNumeracao->item(r, ColunaNome)->text();
        }
        const int p = std::clamp(TPaginaInterfones::PorteiroAtual, 0, Pabx::PorteirosUsados - 1);
        // Writes only the clamped doorman's display data in the working copy; other doormen are
        // untouched.
        DisplayPorteiro::SalvaProgsDisplay(C.Edicao.Porteiros[size_t(p)].Display, leDisplayLinha1->text(),
                                           leDisplayLinha2->text(), numeros, nomes);
    });
}

void TfrmProgsDisplayPorteiro::Navega(bool Proximo)
{
    int& p = TPaginaInterfones::PorteiroAtual;
    const int n = Pabx::PorteirosUsados;
    // Adding n before the modulo keeps the result non-negative. With n = 4, going back from 0
    // gives (0+4-1)%4 = 3, and going forward from 3 gives 0.
    p = Proximo ? (p + 1) % n : (p + n - 1) % n;
    MostraProgPorteiro();
}

void MostraDisplayPorteiro(TContextoComandos& C, std::function<bool(quint8, const QString&)> ComandoTerminal,
                           QWidget* Pai)
{
    // The rights check runs inside guard, so a refusal that raises is reported with this prefix.
    // The dialog lives on the stack only for the modal exec.
    guard(QStringLiteral("Erro ao abrir o display do porteiro.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        TfrmProgsDisplayPorteiro d(C, std::move(ComandoTerminal), Pai);
        d.exec();
    });
}
