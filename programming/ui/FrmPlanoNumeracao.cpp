/*
 * Builds the automatic numbering dialog: seven digit-only edits describe the building, and each is
 * read into the plan in plano_ as soon as its editing ends, with an empty or out-of-range value
 * replaced and written back into the edit. "Gerar Plano" refuses while any edit is empty, rereads
 * every edit, asks the plan for fixed/logical pairs sized by the working copy's extension count,
 * fills the grid with them and enables "Programar". "Programar" reads the grid back, so cells
 * corrected by hand are what get programmed, and accepts the dialog only when programming
 * succeeds.
 */
#include "programming/ui/FrmPlanoNumeracao.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/ContextoComandos.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmPlanoNumeracaoAutomatica::TfrmPlanoNumeracaoAutomatica(TContextoComandos& Contexto, QWidget* parent)
    : QDialog(parent), C(Contexto)
{
    setWindowTitle(QStringLiteral("Plano de Numeração Automática"));
    auto campo = [this](const char* Nome, int Digitos, const QString& Dica) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Nome));
        e->setMaxLength(Digitos);
        // The pattern admits an empty text, which is why GerarPlano checks every edit for
        // emptiness before reading them.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setToolTip(Dica);
        e->setMaximumWidth(110);
        // Passing the edit makes leCampos read only that one; the other edits keep their current
        // value in plano_.
        connect(e, &QLineEdit::editingFinished, this, [this, e] { leCampos(e); });
        return e;
    };
    ePlanoNumeroBlocos = campo("ePlanoNumeroBlocos", 2, QStringLiteral("Número de Blocos/Prédios do condomínio (1 até 99)."));
    ePlanoBlocoInicial = campo("ePlanoBlocoInicial", 2, QString());
    ePlanoNumeroAndares = campo("ePlanoNumeroAndares", 2, QStringLiteral("Número de andares do um bloco/Prédio."));
    ePlanoNumeroAptos = campo("ePlanoNumeroAptos", 2, QString());
    ePlanoPriAptoPriAndar =
        campo("ePlanoPriAptoPriAndar", 8, QStringLiteral("Número do primeiro apartamento pertencente ao primeiro andar."));
    ePlanoPriAptoSegAndar = campo("ePlanoPriAptoSegAndar", 8, QString());
    ePlanoFisicoInicial = campo("ePlanoFisicoInicial", 5, QStringLiteral("Número Físico Inicial ."));
    // Only the two block edits start filled; the rest start empty, so "Gerar Plano" is refused
    // until they are typed.
    ePlanoNumeroBlocos->setText(QStringLiteral("1"));
    ePlanoBlocoInicial->setText(QStringLiteral("1"));

    stgNumeracao = new QTableWidget(0, 2, this);
    stgNumeracao->setObjectName(QStringLiteral("stgNumeracao"));
    stgNumeracao->setHorizontalHeaderLabels({QStringLiteral("Físico"), QStringLiteral("Flexível")});
    stgNumeracao->verticalHeader()->hide();
    stgNumeracao->setColumnWidth(0, 80);
    stgNumeracao->horizontalHeader()->setStretchLastSection(true);

    btnGerarPlano = BotaoDialogoTabela(this, "btnGerarPlano", QStringLiteral("Gerar Plano"));
    btnProgramar = BotaoDialogoTabela(this, "btnProgramar", QStringLiteral("Programar"));
    btnFechar = BotaoDialogoTabela(this, "btnFechar", QStringLiteral("Fechar"));
    // Stays disabled until a plan has been put in the grid; editing the fields afterwards does not
    // disable it again.
    btnProgramar->setEnabled(false);

    auto* g = new QGridLayout;
    const std::pair<QString, QLineEdit*> linhas[] = {
        {QStringLiteral("Número de Blocos:"), ePlanoNumeroBlocos},
        {QStringLiteral("Número do Bloco Inicial:"), ePlanoBlocoInicial},
        {QStringLiteral("Andares por Bloco:"), ePlanoNumeroAndares},
        {QStringLiteral("Apartamentos por Andar:"), ePlanoNumeroAptos},
        {QStringLiteral("1º Apto do 1º Andar:"), ePlanoPriAptoPriAndar},
        {QStringLiteral("1º Apto do 2º Andar:"), ePlanoPriAptoSegAndar},
        {QStringLiteral("Número Físico Inicial:"), ePlanoFisicoInicial},
    };
    int l = 0;
    for (const auto& [legenda, e] : linhas) {
        g->addWidget(new QLabel(legenda, this), l, 0);
        g->addWidget(e, l++, 1);
    }
    g->setRowStretch(l, 1);
    auto* h = new QHBoxLayout;
    h->addLayout(g);
    h->addWidget(stgNumeracao, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGerarPlano);
    botoes->addWidget(btnProgramar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h, 1);
    v->addLayout(botoes);
    resize(500, 360);

    connect(btnGerarPlano, &QPushButton::clicked, this, &TfrmPlanoNumeracaoAutomatica::GerarPlano);
    connect(btnProgramar, &QPushButton::clicked, this, &TfrmPlanoNumeracaoAutomatica::Programar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Matches the two prefilled edits; FisicoInicial starts at the PBX's first fixed number,
    // though its edit stays empty until typed.
    plano_.Blocos = 1;
    plano_.BlocoInicial = 1;
    plano_.FisicoInicial = int(C.Pabx.fwNumeracaoIni);
}

void TfrmPlanoNumeracaoAutomatica::leCampos(QLineEdit* Campo)
{
    const qint64 inicio = C.Pabx.fwNumeracaoIni;
    // Campo is nullptr when every edit is reread; otherwise each call below returns at once except
    // the one for the edit that finished.
    auto le = [Campo](QLineEdit* e, qint64 Minimo, qint64 Maximo, qint64 Substituto, auto& Valor) {
        if (Campo && Campo != e)
            return;
        const QString texto = e->text();
        const qint64 valor = TPlanoNumeracao::ValorCampo(texto, Minimo, Maximo, Substituto);
        // The edit is rewritten only when the value differs from what was typed: with limits 1 and
        // 99 and substitute 1, an empty Blocos edit comes back as "1", while "07" stays as typed
        // because it reads as 7.
        if (texto.isEmpty() || valor != texto.toLongLong())
            e->setText(QString::number(valor));
        // Converts to whatever type the plan's field has.
        Valor = std::remove_reference_t<decltype(Valor)>(valor);
    };
    le(ePlanoNumeroBlocos, 1, 99, 1, plano_.Blocos);
    le(ePlanoBlocoInicial, 0, 99, 0, plano_.BlocoInicial);
    le(ePlanoNumeroAndares, 1, 99, 1, plano_.Andares);
    le(ePlanoNumeroAptos, 1, 99, 1, plano_.AptosPorAndar);
    le(ePlanoPriAptoPriAndar, 0, 99999999, 0, plano_.PriAptoPriAndar);
    le(ePlanoPriAptoSegAndar, 0, 99999999, 0, plano_.PriAptoSegAndar);
    // The first fixed number must lie from the PBX's first fixed number up to that plus the
    // extension count; e.g. 200 and 64 allow 200 to 264.
    le(ePlanoFisicoInicial, inicio, inicio + C.Edicao.fwNumRamais, inicio, plano_.FisicoInicial);
}

void TfrmPlanoNumeracaoAutomatica::GerarPlano()
{
    for (QLineEdit* e : {ePlanoNumeroBlocos, ePlanoBlocoInicial, ePlanoNumeroAndares, ePlanoNumeroAptos,
                         ePlanoPriAptoPriAndar, ePlanoPriAptoSegAndar, ePlanoFisicoInicial})
        if (e->text().isEmpty()) {
            Mensagens().inform(QStringLiteral(" Impossível criar plano. Campo não preenchido"));
            return;
        }
    // Rereads every edit, not only the one that last finished, so the plan matches the screen.
    leCampos();
    std::vector<TPlanoNumeracao::Linha> linhas;
    // A non-empty result is the reason the plan was refused; the grid and "Programar" are then
    // left as they were.
    const QString recusa = plano_.Gera(C.Edicao.fwNumRamais, linhas);
    if (!recusa.isEmpty()) {
        Mensagens().inform(recusa);
        return;
    }
    stgNumeracao->setRowCount(int(linhas.size()));
    for (int r = 0; r < int(linhas.size()); ++r) {
        stgNumeracao->setItem(r, 0, new QTableWidgetItem(linhas[size_t(r)].Fixo));
        stgNumeracao->setItem(r, 1, new QTableWidgetItem(linhas[size_t(r)].Logico));
    }
    btnProgramar->setEnabled(true);
}

void TfrmPlanoNumeracaoAutomatica::Programar()
{
    std::vector<TPlanoNumeracao::Linha> linhas;
    for (int r = 0; r < stgNumeracao->rowCount(); ++r) {
        auto texto = [&](int c) { return stgNumeracao->item(r, c) ? stgNumeracao->item(r, c)->text().trimmed() : QString(); };
        // A missing cell reads as empty text; the logical number is cut to eight characters, so a
        // longer correction typed in the grid is shortened.
        linhas.push_back({texto(0), texto(1).left(8)});
    }
    // On failure the dialog stays open with the grid as it is; the caller sees true only after
    // this accept.
    if (TPlanoNumeracao::Programa(C, linhas))
        accept();
}

bool MostraTelaPlanoAutomatico(TContextoComandos& C, QWidget* Pai)
{
    bool aceito = false;
    // The right to program is checked before the dialog is built, and both run inside guard with
    // this error text.
    guard(QStringLiteral("Erro ao gerar plano de numeração.\r\nErro: "), [&] {
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        TfrmPlanoNumeracaoAutomatica dialogo(C, Pai);
        aceito = dialogo.exec() == QDialog::Accepted;
    });
    return aceito;
}
