/*
 * Lets a user type the tariff and cost of one call, found by its code in CHAMADAS. Mostra fills a
 * text summary and the two fields from the database. Typing in either field puts edicao_ into edit
 * and enables Salvar and Cancelar. Salva parses both fields and writes them through
 * GravaCustoManual. Cancelar reloads the stored values, and MostraDigitar checks the settings
 * right and runs the window modally.
 */
#include "billing/ui/FrmDigitar.h"
#include "billing/FiltroTarifacao.h"
#include "billing/RecalculaTarifacao.h"
#include "calls/Chamada.h"
#include "calls/TextosChamada.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDigitar::TfrmDigitar(qint32 Codigo_, QWidget* parent) : QDialog(parent), Codigo(Codigo_)
{
    setObjectName(QStringLiteral("frmDigitar"));
    setWindowTitle(QStringLiteral("Digitar valor da chamada"));
    auto* raiz = new QVBoxLayout(this);
    lbDados = new QLabel(this);
    raiz->addWidget(lbDados);
    auto* f = new QFormLayout;
    eTarifa = new QLineEdit(this);
    eCusto = new QLineEdit(this);
    f->addRow(QStringLiteral("Tarifa:"), eTarifa);
    f->addRow(QStringLiteral("Custo:"), eCusto);
    raiz->addLayout(f);
    auto* b = new QHBoxLayout;
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    b->addStretch();
    for (QPushButton* p : {btnSalvar, btnCancelar, btnFechar})
        b->addWidget(p);
    raiz->addLayout(b);

    // Mostra throws when the call is missing; the exception leaves the constructor and reaches the
    // guard in MostraDigitar, so exec is never reached.
    Mostra();

    // The two fields typed put the row into edit: "&Salvar" posts it and
    // "&Cancelar" drops the typing, both leaving the window open.
    for (QLineEdit* e : {eTarifa, eCusto})
        connect(e, &QLineEdit::textEdited, &edicao_, [this] { edicao_.Edita(); });
    connect(&edicao_, &TEdicaoRegistro::estadoMudou, this, [this] {
        btnSalvar->setEnabled(edicao_.emEdicao());
        btnCancelar->setEnabled(edicao_.emEdicao());
    });
    // Save and Cancel start disabled and from then on follow the edit state.
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        // Edit ends only when Salva returns true, the result of its guard; otherwise the typed
        // values stay for correction.
        if (Salva())
            edicao_.Navega();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // Reloading from the database overwrites the typed values; Navega runs even if the reload
        // fails.
        guard(QStringLiteral("Erro ao abrir o valor da chamada.\r\nErro: "), [this] { Mostra(); });
        edicao_.Navega();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDigitar::Mostra()
{
    TXQuery q(QStringLiteral("SELECT CATEGORIA, RAMAL, TRONCO, DATA, HORA, NUMERO, DURACAO, DESTINO, TARIFA, CUSTO "
                             "FROM CHAMADAS WHERE CODIGO = :c"));
    q.bind(QStringLiteral("c"), Codigo);
    q.open();
    if (q.eof())
        throw VekError(QStringLiteral("Chamada não encontrada."));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const int categoria = q.field("CATEGORIA").asInteger();
    // A null TARIFA becomes -1, meaning no tariff: the field is left empty and no description is
    // looked up.
    const qint32 tarifa = q.field("TARIFA").isNull() ? -1 : q.field("TARIFA").asInteger();
    QString descricao;
    if (tarifa != -1) {
        TXQuery d(QStringLiteral("SELECT DESCRICAO FROM TARIFASOPE WHERE CODIGO = :t"));
        d.bind(QStringLiteral("t"), tarifa);
        d.open();
        // A tariff code with no TARIFASOPE row leaves the description empty.
        descricao = d.eof() ? QString() : d.field(0).asString();
    }
    lbDados->setText(QStringLiteral("Categoria: %1\nRamal: %2    Linha: %3\nData: %4    Hora: %5\nNúmero: %6\n"
                                    "Duração: %7\nDestino: %8\n%9")
                         .arg(NomesCategorias.value(categoria), RamalFlexivel(quint16(q.field("RAMAL").asInteger())),
                              CelulaTarifacao::Linha(q.field("TRONCO").asInteger()),
                              br.toString(q.field("DATA").asDate(), QStringLiteral("dd/MM/yyyy")),
                              q.field("HORA").asTime().toString(QStringLiteral("HH:mm:ss")), q.field("NUMERO").asString(),
                              TextoTempo(q.field("DURACAO").asLargeInt()), q.field("DESTINO").asString().trimmed(),
                              descricao));
    eTarifa->setText(tarifa == -1 ? QString() : QString::number(tarifa));
    // Brazilian format with two decimals, e.g. 12.5 shows as 12,50, the same locale Salva parses
    // with.
    eCusto->setText(br.toString(q.field("CUSTO").asFloat(), 'f', 2));
    eCusto->setFocus();
}

bool TfrmDigitar::Salva()
{
    return guard(QStringLiteral("Erro ao salvar o valor da chamada.\r\nErro: "), [this] {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        bool ok = true;
        // An empty field stores -1, the value Mostra shows as empty; ok then stays true, and only
        // a non-number such as 12a fails.
        const qint32 tarifa = eTarifa->text().trimmed().isEmpty() ? -1 : eTarifa->text().trimmed().toInt(&ok);
        if (!ok)
            throw VekError(QStringLiteral("Tarifa inválida."));
        // Parsed with the Brazilian locale, so 12,50 reads as 12.5.
        const double custo = br.toDouble(eCusto->text().trimmed(), &ok);
        if (!ok)
            throw VekError(QStringLiteral("Custo inválido."));
        GravaCustoManual(Codigo, tarifa, custo);
    });
}

void MostraDigitar(qint32 Codigo)
{
    guard(QStringLiteral("Erro ao abrir o valor da chamada.\r\nErro: "), [Codigo] {
        // Typing a price is a billing setting: the window asks the settings
        // right, the billing window's button the right to change calls.
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
            NegaAcao();
        // Lives on the stack and is destroyed when exec returns, after Fechar or closing the
        // window.
        TfrmDigitar janela(Codigo);
        janela.exec();
    });
}
