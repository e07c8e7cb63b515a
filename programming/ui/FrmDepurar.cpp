/*
 * Keeps descriptions of PBX memory variables in the DEPURAR table, edited in a grid, and loads
 * them into TListaVariaveis. AtualizaLista saves grid edits, reloads the list and rebuilds the
 * tree. "Visualizar" starts a timer whose ticks hand the serial state and a read function to
 * lista_.Passo. The 0xAB answers, routed here by MostraDepurador, are parsed by the list and
 * written into the tree node of the variable they belong to. By default the services use the
 * programming link's serial port and LeVariavelPabx.
 */
#include "programming/ui/FrmDepurar.h"

#include "core/db/BancoDados.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlTableModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmDepurar::TfrmDepurar(Servicos S, QWidget* parent) : QDialog(parent), s_(std::move(S))
{
    // The default reports false when there is no programming communication window.
    if (!s_.SerialAberta)
        s_.SerialAberta = [] {
            TfrmComunicacao* c = ComunicacaoProgramacao();
            return c && c->Serial.isOpen();
        };
    if (!s_.Le)
        s_.Le = [](quint16 Endereco, quint8 LerBytes, quint8 Offset) { return LeVariavelPabx(Endereco, LerBytes, Offset); };
    setWindowTitle(QStringLiteral("Ferramenta de Depuração"));
    grdVariaveis = new QTableView(this);
    grdVariaveis->setObjectName(QStringLiteral("grdVariaveis"));
    tvVariaveis = new QTreeWidget(this);
    tvVariaveis->setObjectName(QStringLiteral("tvVariaveis"));
    tvVariaveis->setHeaderHidden(true);
    spnTempo = new QSpinBox(this);
    spnTempo->setObjectName(QStringLiteral("spnTempo"));
    // The interval is in tenths of a second: the default 3 means 300 ms.
    spnTempo->setRange(1, 100);
    spnTempo->setValue(3);
    spnTempo->setSuffix(QStringLiteral(" x100ms"));
    bbtnAtualizar = BotaoDialogoTabela(this, "bbtnAtualizar", QStringLiteral("&Atualizar"));
    bbtnVisualizar = BotaoDialogoTabela(this, "bbtnVisualizar", QStringLiteral("&Visualizar"));
    Timer1 = new QTimer(this);
    // The first tick comes after one second; after that, Timer1Timer sets the interval from the
    // spin box.
    Timer1->setInterval(1000);

    auto* divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(grdVariaveis);
    divisor->addWidget(tvVariaveis);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Intervalo:"), this));
    botoes->addWidget(spnTempo);
    botoes->addStretch();
    botoes->addWidget(bbtnAtualizar);
    botoes->addWidget(bbtnVisualizar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(divisor, 1);
    v->addLayout(botoes);
    resize(720, 560);

    guard(QStringLiteral("Erro ao abrir a tabela de variáveis.\r\nErro: "), [&] {
        TListaVariaveis::AtualizaTabela();
        // Without an open database the grid gets no model and tabela_ stays null; eventFilter and
        // AtualizaLista check for that.
        if (BancoAberto()) {
            tabela_ = new QSqlTableModel(this, QSqlDatabase::database(BASEVEK));
            tabela_->setTable(QStringLiteral("DEPURAR"));
            // Each edited cell is written to the table as soon as it changes.
            tabela_->setEditStrategy(QSqlTableModel::OnFieldChange);
            tabela_->select();
            const struct {
                const char* Campo;
                const char* Titulo;
            } titulos[] = {{"CODIGO", "Código"},        {"NOME", "Nome"},          {"ENDERECO", "Endereço"},
                           {"TAMANHO", "Tamanho"},      {"OFFSET", "Deslocamento"}, {"LER_BYTES", "Ler Bytes"},
                           {"INDICE", "Índices"},       {"ESTRUTURA", "Estrutura"}, {"OPCOES", "Opções"}};
            // Titles are set only for fields the table actually has; fieldIndex returns -1 for the
            // others.
            for (const auto& t : titulos)
                if (const int c = tabela_->fieldIndex(QString::fromLatin1(t.Campo)); c >= 0)
                    tabela_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(t.Titulo));
            grdVariaveis->setModel(tabela_);
            grdVariaveis->installEventFilter(this);
        }
    });
    connect(bbtnAtualizar, &QPushButton::clicked, this, &TfrmDepurar::AtualizaLista);
    connect(bbtnVisualizar, &QPushButton::clicked, this, [this] {
        // The button toggles: while reading, it stops the timer and restores its caption.
        if (Timer1->isActive()) {
            Timer1->stop();
            bbtnVisualizar->setText(QStringLiteral("&Visualizar"));
            return;
        }
        // Starting reloads the list and tree, then restarts the reading cycle from the beginning.
        AtualizaLista();
        bbtnVisualizar->setText(QStringLiteral("&Parar"));
        lista_.Reinicia();
        Timer1->setInterval(1000);
        Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, &TfrmDepurar::Timer1Timer);
}

bool TfrmDepurar::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // The grid edits the table as the old data grid did: Insert adds a row,
    // Delete removes the selected one.
    if (Objeto == grdVariaveis && tabela_ && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Insert) {
            // Insert appends an empty row at the end and puts the cursor on its first column.
            const int linha = tabela_->rowCount();
            tabela_->insertRow(linha);
            grdVariaveis->setCurrentIndex(tabela_->index(linha, 0));
            return true;
        }
        if (tecla == Qt::Key_Delete && grdVariaveis->currentIndex().isValid()) {
            ApagaVariavel(grdVariaveis->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

void TfrmDepurar::ApagaVariavel(int Linha)
{
    // On failure the database error is shown, and a fresh select discards the failed removal from
    // the model.
    if (!tabela_->removeRow(Linha)) {
        Mensagens().error(QStringLiteral("Erro ao apagar a variável.\r\nErro: ") + tabela_->lastError().text());
        tabela_->select();
        return;
    }
    // The tree and the reading follow the table on "&Atualizar" or "&Visualizar".
    tabela_->select();
}

void TfrmDepurar::AtualizaLista()
{
    guard(QStringLiteral("Erro ao Carregar tabela de variaveis.\r\nErro: "), [&] {
        // Pending grid edits are submitted first, so LeTabela reads what the grid shows.
        if (tabela_)
            tabela_->submitAll();
        lista_.Carrega(TListaVariaveis::LeTabela());
    });
    // Runs even when loading failed, showing whatever lista_ then holds.
    mostraArvore();
}

void TfrmDepurar::mostraArvore()
{
    guard(QStringLiteral("Erro ao ler lista de variáveis\r\nErro: "), [&] {
        tvVariaveis->clear();
        for (const TListaVariaveis::TVariavel& v : lista_.Variaveis()) {
            // A variable shows its read text or, before any read, its prefix; members likewise
            // fall back to their description.
            auto* no = new QTreeWidgetItem(tvVariaveis, {v.Texto.isEmpty() ? v.Prefixo() : v.Texto});
            for (const TListaVariaveis::Membro& m : v.Membros)
                new QTreeWidgetItem(no, {m.Texto.isEmpty() ? m.Descricao : m.Texto});
            no->setExpanded(true);
        }
    });
}

void TfrmDepurar::Timer1Timer()
{
    // The spin box is read on every tick, so a change applies from the next tick on.
    Timer1->setInterval(spnTempo->value() * 100);
    lista_.Passo(s_.SerialAberta(), s_.Le);
}

void TfrmDepurar::RecebeVariavelDepuracao(const TBuffer& Buffer)
{
    // The index is taken before the answer is handed to the list, so the tree row updated is the
    // one the answer belongs to, whatever the call does to Atual.
    const int atual = lista_.Atual();
    try {
        lista_.RecebeVariavelDepuracao(Buffer);
    } catch (const VekError&) {
        return;   // a short answer: no box inside a frame handler, the next tick reads again
    }
    // The tree can lag the list, for example after a deletion until the next reload, so a row
    // outside either is not touched.
    if (atual < 0 || atual >= int(lista_.Variaveis().size()) || atual >= tvVariaveis->topLevelItemCount())
        return;
    const TListaVariaveis::TVariavel& v = lista_.Variaveis()[size_t(atual)];
    QTreeWidgetItem* no = tvVariaveis->topLevelItem(atual);
    no->setText(0, v.Texto);
    for (int m = 0; m < no->childCount() && m < int(v.Membros.size()); ++m)
        no->child(m)->setText(0, v.Membros[size_t(m)].Texto);
}

void MostraDepurador(QWidget* Pai)
{
    // A single window: the pointer becomes null once the window closes and deletes itself, and the
    // next call builds a new one.
    static QPointer<TfrmDepurar> janela;
    if (!janela) {
        janela = new TfrmDepurar({}, Pai);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        if (TfrmComunicacao* c = ComunicacaoProgramacao()) {
            QPointer<TfrmDepurar> alvo = janela;
            // The memory reads' answers are the window's while it is open.
            c->Rotas.Registra(0xAB, QStringLiteral("depurador"), [alvo](TBuffer& b) {
                if (alvo)
                    alvo->RecebeVariavelDepuracao(b);
            });
            // The route is removed when the window is destroyed; using c as the context drops this
            // connection if c goes first.
            QObject::connect(janela, &QObject::destroyed, c, [c] { c->Rotas.Retira(0xAB); });
        }
    }
    janela->show();
    janela->raise();
}
