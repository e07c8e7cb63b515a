/*
 * Edits the scheduled actuation rules kept in the ACIONAMENTOSAUTO table. Lista reads every rule
 * into regras_, whose index matches the table row, and then shows the first one. mostraRegra
 * copies a rule into the fields and clears editando_. A user edit sets editando_, and habilita
 * switches between the Apagar state and the Salvar/Cancelar state. Salva and Apaga write to the
 * table first and only then update the running list from ListaAcionamentos, before relisting.
 * codigo_ 0 marks a rule not yet saved.
 */
#include "records/events/ui/FrmAcionamentosAuto.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

TfrmAcionamentosAuto::TfrmAcionamentosAuto(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Acionamentos Automaticos"));
    dbgAcionamentos = new QTableWidget(0, 6, this);
    dbgAcionamentos->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Tipo"), QStringLiteral("Data"),
                                                QStringLiteral("Hora"), QStringLiteral("Fech."), QStringLiteral("Port.")});
    dbgAcionamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAcionamentos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgAcionamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAcionamentos->verticalHeader()->hide();
    dbgAcionamentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    eDescricao = new QLineEdit(this);
    // The table keeps 64.
    LimitaDigitacao(eDescricao, 40);
    cbTipo = new QComboBox(this);
    // Combo index i stands for TIPO i+1: Salva stores index+1, and Lista and mostraRegra map back
    // with TIPO-1.
    cbTipo->addItems(NomesTiposAcionamento);
    eData = new QDateEdit(QDate::currentDate(), this);
    eData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    eData->setCalendarPopup(true);
    eHora = new QTimeEdit(QTime(8, 0), this);
    eHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cbPorteiro = new QComboBox(this);
    // Porteiro index equals its value (0 to 20). Fechadura index is value-1 (values 1 to 5).
    for (int i = 0; i <= 20; ++i)
        cbPorteiro->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    cbFechadura = new QComboBox(this);
    for (int i = 1; i <= 5; ++i)
        cbFechadura->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));

    auto* lPorteiro = new QLabel(QStringLiteral("<a href=\"#\">Porteiro:</a>"), this);
    auto* lFechadura = new QLabel(QStringLiteral("<a href=\"#\">Fechadura:</a>"), this);
    connect(lPorteiro, &QLabel::linkActivated, this, [] {
        Mensagens().inform(QStringLiteral("Utilize os valores:\r\n\r\n00 para Controle de Acessos\r\n01 à 20 para Porteiros"));
    });
    connect(lFechadura, &QLabel::linkActivated, this, [] {
        Mensagens().inform(QStringLiteral(
            "Utilize os valores:\r\n\r\n01 e 02 para reles 01 e 02 respectivamente do Porteiro\r\n03 para acionamento "
            "simultaneo dos dois reles do Porteiro\r\n01 à 04 para fechaduras do Controle de Acessos\r\n05 para rele do "
            "Controle de Acessos"));
    });
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição:"), eDescricao);
    campos->addRow(QStringLiteral("Tipo:"), cbTipo);
    campos->addRow(QStringLiteral("Data:"), eData);
    campos->addRow(QStringLiteral("Hora:"), eHora);
    campos->addRow(lPorteiro, cbPorteiro);
    campos->addRow(lFechadura, cbFechadura);

    btnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnApagar = new QPushButton(QStringLiteral("Apagar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {btnNovo, btnSalvar, btnApagar, btnCancelar, btnSair, btnAjuda})
        botoes->addWidget(b);
    botoes->addStretch();

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(dbgAcionamentos, 1);
    esquerda->addLayout(campos);
    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 1);
    tudo->addLayout(botoes);
    resize(720, 520);

    // Read once, at construction. habilita applies it to every edit control and button.
    podeEditar_ = VerificaPermissao(1, 1);
    // Changing the type counts as an edit. The date is editable only for the first type.
    // mostraRegra blocks this combo's signals, so showing a rule is not taken as an edit.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        eData->setEnabled(podeEditar_ && cbTipo->currentIndex() == 0);
        editando_ = true;
        habilita();
    });
    // Each field hooks a user-only signal (textEdited, activated, editingFinished), so values set
    // by mostraRegra do not mark the dialog as editing. On the date and time boxes,
    // editingFinished also fires when focus leaves without any change.
    for (QWidget* w : std::initializer_list<QWidget*>{eDescricao, eData, eHora, cbPorteiro, cbFechadura}) {
        if (auto* l = qobject_cast<QLineEdit*>(w))
            connect(l, &QLineEdit::textEdited, this, [this] { editando_ = true; habilita(); });
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, &QComboBox::activated, this, [this] { editando_ = true; habilita(); });
        else if (auto* d = qobject_cast<QDateTimeEdit*>(w))
            connect(d, &QDateTimeEdit::editingFinished, this, [this] { editando_ = true; habilita(); });
    }
    connect(dbgAcionamentos, &QTableWidget::currentCellChanged, this, [this](int linha) { mostraRegra(linha); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salva(); });
    connect(btnApagar, &QPushButton::clicked, this, [this] { Apaga(); });
    // Cancel discards the field edits by showing the current row's stored rule again.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { mostraRegra(dbgAcionamentos->currentRow()); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(24); });
    Lista();
}

void TfrmAcionamentosAuto::Lista()
{
    // Cleared even when the database is closed, so the table then shows no rows.
    regras_.clear();
    if (BancoAberto())
        guard(QStringLiteral("Erro ao listar acionamentos.\r\nErro: "), [this] {
            // Ordered by date, then time. The table rows follow the same order as regras_.
            TXQuery q(QStringLiteral("SELECT CODIGO,DESCRICAO,TIPO,DATA,HORA,FECHADURA,PORTEIRO  FROM ACIONAMENTOSAUTO ORDER BY DATA,HORA"));
            for (q.open(); !q.eof(); q.next()) {
                TAcionamento r;
                r.LeRegistro(q);
                regras_.push_back(r);
            }
        });
    // Stays in effect to the end of the method, so neither filling the rows nor setCurrentCell
    // fires mostraRegra. The rule is shown once, explicitly, below.
    const QSignalBlocker b(dbgAcionamentos);
    dbgAcionamentos->setRowCount(int(regras_.size()));
    for (int i = 0; i < int(regras_.size()); ++i) {
        const TAcionamento& r = regras_[size_t(i)];
        // A TIPO outside 1..3 leaves the type cell empty.
        const QStringList textos{r.DESCRICAO, r.TIPO >= 1 && r.TIPO <= 3 ? NomesTiposAcionamento[r.TIPO - 1] : QString(),
                                 r.DATA.toString(QStringLiteral("dd/MM/yyyy")), r.HORA.toString(QStringLiteral("HH:mm:ss")),
                                 QStringLiteral("%1").arg(r.FECHADURA, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("%1").arg(r.PORTEIRO, 2, 10, QLatin1Char('0'))};
        for (int c = 0; c < textos.size(); ++c)
            dbgAcionamentos->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    // Shows the first rule, or -1 on an empty list, which clears the fields as for a new rule.
    const int atual = regras_.empty() ? -1 : 0;
    dbgAcionamentos->setCurrentCell(atual, 0);
    mostraRegra(atual);
}

void TfrmAcionamentosAuto::mostraRegra(int linha)
{
    editando_ = false;
    const bool tem = linha >= 0 && linha < int(regras_.size());
    // An out-of-range row gives a default rule and codigo_ 0, so the next save makes a new rule.
    const TAcionamento r = tem ? regras_[size_t(linha)] : TAcionamento{};
    codigo_ = tem ? r.CODIGO : 0;
    const QSignalBlocker b(cbTipo);
    eDescricao->setText(r.DESCRICAO);
    // Stored values are clamped into the combos: TIPO 7 gives index 2, FECHADURA 0 gives index 0,
    // and PORTEIRO 25 gives 20. With no rule, the defaults are type index 2, porteiro "01",
    // fechadura "01", today's date and 08:00.
    cbTipo->setCurrentIndex(tem ? std::clamp(int(r.TIPO) - 1, 0, 2) : 2);
    eData->setDate(r.DATA.isValid() ? r.DATA : QDate::currentDate());
    eHora->setTime(r.HORA.isValid() ? r.HORA : QTime(8, 0));
    cbPorteiro->setCurrentIndex(tem ? std::min<int>(r.PORTEIRO, 20) : 1);
    cbFechadura->setCurrentIndex(tem ? std::clamp(int(r.FECHADURA) - 1, 0, 4) : 0);
    habilita();
}

void TfrmAcionamentosAuto::habilita()
{
    for (QWidget* w : std::initializer_list<QWidget*>{eDescricao, cbTipo, eHora, cbPorteiro, cbFechadura})
        w->setEnabled(podeEditar_);
    eData->setEnabled(podeEditar_ && cbTipo->currentIndex() == 0);
    btnNovo->setEnabled(podeEditar_);
    // Apagar is available only while nothing is being edited, and Salvar and Cancelar only while
    // something is.
    btnApagar->setEnabled(podeEditar_ && !editando_);
    btnSalvar->setEnabled(podeEditar_ && editando_);
    btnCancelar->setEnabled(podeEditar_ && editando_);
}

void TfrmAcionamentosAuto::Novo()
{
    dbgAcionamentos->clearSelection();
    // mostraRegra clears editando_, so it is set again right after to enable Salvar and Cancelar
    // for the blank rule.
    mostraRegra(-1);
    editando_ = true;
    habilita();
    eDescricao->setFocus();
}

bool TfrmAcionamentosAuto::Salva()
{
    TAcionamento r;
    r.CODIGO = codigo_;
    r.DESCRICAO = eDescricao->text().trimmed();
    r.TIPO = quint8(cbTipo->currentIndex() + 1);
    r.DATA = eData->date();
    r.HORA = eHora->time();
    r.PORTEIRO = quint8(cbPorteiro->currentIndex());
    r.FECHADURA = quint8(cbFechadura->currentIndex() + 1);
    // The description is trimmed first, so one made only of spaces is rejected before
    // ValidaAcionamento runs.
    if (r.DESCRICAO.isEmpty()) {
        Mensagens().error(QStringLiteral("Você não preencheu todos os campos obrigatórios!\r\n"
                                         "Este cadastro está incompleto e não pode ser salvo!"));
        return false;
    }
    if (const QString motivo = ValidaAcionamento(r); !motivo.isEmpty()) {
        Mensagens().error(motivo);
        return false;
    }
    qint32 codigo = 0;
    // guard reports false when GravaAcionamento throws. In that case the running list and the
    // table view are left untouched.
    if (!guard(QStringLiteral("Erro ao atualizar acionamento.\r\nErro: "), [&] { codigo = GravaAcionamento(r); }))
        return false;
    // Passes the code that GravaAcionamento returned. The last argument is false here and true in
    // Apaga after a deletion.
    if (TListaAcionamentos* l = ListaAcionamentos())
        AtualizaAcionamento(*l, codigo, false);
    Lista();
    // With no blocker now, selecting the saved row fires currentCellChanged, which shows that rule
    // in place of the first one Lista showed.
    for (int i = 0; i < int(regras_.size()); ++i)
        if (regras_[size_t(i)].CODIGO == codigo)
            dbgAcionamentos->setCurrentCell(i, 0);
    return true;
}

void TfrmAcionamentosAuto::Apaga()
{
    // Both an empty list and an unsaved rule (codigo_ 0) leave nothing to delete.
    if (regras_.empty() || codigo_ == 0) {
        Mensagens().inform(QStringLiteral("Não existe nenhum registro para ser apagado"));
        btnApagar->setEnabled(false);
        return;
    }
    const qint32 codigo = codigo_;
    // Out of the running list only once it is out of the table.
    if (guard(QStringLiteral("Erro ao atualizar acionamento.\r\nErro: "), [&] { ApagaAcionamento(codigo); }))
        if (TListaAcionamentos* l = ListaAcionamentos())
            AtualizaAcionamento(*l, codigo, true);
    // Relists whether or not the deletion succeeded, so the view matches the table.
    Lista();
}

void MostraAcionamentosAuto()
{
    guard(QString(), [] {
        // Opening needs permission (1, 0), checked inside the guard. The dialog then runs modally
        // over the main window.
        if (!VerificaPermissao(1, 0))
            NegaAcao();
        TfrmAcionamentosAuto janela(frmVEK.data());
        janela.exec();
    });
}
