/*
 * Runs the access-events window, listing access events with a detail panel and a photo preview.
 * The constructor builds the filter fields, the panel and the buttons. Filter changes are written
 * into the shared filter and then reload the list through AtualizaEventos, which opens the model
 * on an access-only copy of that filter. A change of current row or a model reset calls
 * MostraLinha, which fills the panel and loads the photo through a temporary file. Exibir opens
 * that file in the desktop viewer, and Salvar writes the loaded picture as a JPG.
 */
#include "records/events/ui/FrmAcessos.h"
#include "core/app/Servicos.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Paths.h"
#include "records/events/Eventos.h"
#include "records/events/NomesEventos.h"
#include "records/events/ui/DelegadoFotoAcesso.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The photo of an event in the private temporary folder; empty when it has none.
QString arquivoFotoAcesso(qint32 codigo)
{
    // Every call targets the same file name, so a path this returns only stays meaningful until
    // the next photo is extracted. The path is returned only when GravaFotoEvento reports success,
    // and the empty text means there is no photo.
    const QString destino = Paths::privateTempFolder() + QStringLiteral("ftmp.jpg");
    return GravaFotoEvento(codigo, destino) ? destino : QString();
}
} // namespace

TfrmAcessos::TfrmAcessos(QWidget* parent)
    : TJanelaEventos({TModeloEventos::Local, TModeloEventos::Autorizado, TModeloEventos::Numero, TModeloEventos::Data,
                      TModeloEventos::Hora, TModeloEventos::Foto},
                     true, parent)
{
    setWindowTitle(QStringLiteral("Controle de Acessos"));
    ajuda_ = 23;
    // A reference to the shared filter, so the new fields start from its saved texts and flags.
    TRConfEventos& f = filtro();
    ckbRamal->setText(QStringLiteral("Ramal:"));
    ckbCodigo = new QCheckBox(QStringLiteral("Código:"), this);
    ckbAutorizado = new QCheckBox(QStringLiteral("Aut. por:"), this);
    eCodigo = new QLineEdit(f.TextoCodigo, this);
    eAutorizado = new QLineEdit(f.TextoAutorizado, this);
    for (QLineEdit* e : {eCodigo, eAutorizado}) {
        e->setMaxLength(11);
        // Both fields take at most 11 characters.
        aceitaSoNumero(e);
    }
    ckbCodigo->setChecked(f.ExibirCodigo);
    ckbAutorizado->setChecked(f.ExibirAutorizado);
    connect(eRamal, &QLineEdit::editingFinished, this, [this] { ramalEditado(false); });
    // Binds a checkbox to one flag of the filter through a member pointer. Checking needs no
    // permission. Unchecking needs permission (10, 0); without it the box is ticked again, the
    // flag is set back to true and NegaAcao runs inside the guard. After that the flag takes the
    // box's state and the list is reloaded.
    const auto marca = [this](QCheckBox* c, bool TRConfEventos::*campo) {
        connect(c, &QCheckBox::clicked, this, [this, c, campo](bool on) {
            guard(QString(), [&] {
                if (!on && !VerificaPermissao(10, 0)) {
                    c->setChecked(true);
                    filtro().*campo = true;
                    NegaAcao();
                }
                filtro().*campo = on;
                AtualizaEventos();
            });
        });
    };
    marca(ckbCodigo, &TRConfEventos::ExibirCodigo);
    marca(ckbAutorizado, &TRConfEventos::ExibirAutorizado);
    // Text filters are stored and applied only when editing finishes, not on every keystroke.
    connect(eCodigo, &QLineEdit::editingFinished, this, [this] {
        filtro().TextoCodigo = eCodigo->text();
        AtualizaEventos();
    });
    connect(eAutorizado, &QLineEdit::editingFinished, this, [this] {
        filtro().TextoAutorizado = eAutorizado->text();
        AtualizaEventos();
    });

    edbRamal = new QLineEdit(this);
    edbAutorizador = new QLineEdit(this);
    edbNumero = new QLineEdit(this);
    edbData = new QLineEdit(this);
    edbHora = new QLineEdit(this);
    eNome = new QLineEdit(this);
    // Read-only because only MostraLinha fills them, from the current row.
    for (QLineEdit* e : {edbRamal, edbAutorizador, edbNumero, edbData, edbHora, eNome})
        e->setReadOnly(true);
    btnExibir = new QPushButton(QStringLiteral("Exibir"), this);
    btnSalvarFoto = new QPushButton(QStringLiteral("Salvar"), this);
    btnDetalhes = new QPushButton(QStringLiteral("Detalhes..."), this);
    imgFoto = new QLabel(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    // The fixed 320x240 size is also the box that MostraLinha scales the photo into.
    imgFoto->setFixedSize(320, 240);
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setFrameShape(QFrame::StyledPanel);

    auto* filtros = new QGroupBox(QStringLiteral(" Filtros "), this);
    auto* lf = new QGridLayout(filtros);
    lf->addWidget(ckbRamal, 0, 0);
    lf->addWidget(eRamal, 0, 1);
    lf->addWidget(ckbCodigo, 1, 0);
    lf->addWidget(eCodigo, 1, 1);
    lf->addWidget(ckbAutorizado, 2, 0);
    lf->addWidget(eAutorizado, 2, 1);

    auto* dados = new QGroupBox(QStringLiteral(" Dados do Acesso Registrado "), this);
    auto* ld = new QHBoxLayout(dados);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Local/Ramal:"), edbRamal);
    campos->addRow(QStringLiteral("Autorizado por:"), edbAutorizador);
    campos->addRow(QStringLiteral("Número/Código:"), edbNumero);
    campos->addRow(QStringLiteral("Data:"), edbData);
    campos->addRow(QStringLiteral("Hora:"), edbHora);
    campos->addRow(QStringLiteral("Nome:"), eNome);
    auto* botoesFoto = new QHBoxLayout;
    botoesFoto->addWidget(btnExibir);
    botoesFoto->addWidget(btnSalvarFoto);
    botoesFoto->addWidget(btnDetalhes);
    campos->addRow(botoesFoto);
    ld->addLayout(campos, 1);
    ld->addWidget(imgFoto);

    auto* topo = new QHBoxLayout;
    topo->addWidget(filtros);
    topo->addWidget(grupoPeriodo());
    topo->addWidget(grupoOrdem());
    topo->addWidget(grupoNomes(QStringLiteral("Agenda\\Central")));
    topo->addStretch();
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(topo);
    esquerda->addWidget(dbgEventos, 1);
    esquerda->addWidget(dados);
    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 1);
    tudo->addLayout(colunaBotoes());
    resize(980, 720);

    // The column is found by its kind, so the delegate follows it wherever the column list places
    // it. The view owns the delegate.
    dbgEventos->setItemDelegateForColumn(Modelo->PosicaoColuna(TModeloEventos::Foto), new TDelegadoFotoAcesso(dbgEventos));
    // Both hooks are needed: a reset can change the rows without any current-row signal, and the
    // panel must not keep showing stale data.
    connect(dbgEventos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostraLinha(); });
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { MostraLinha(); });
    // The photo is extracted again from the event, not taken from Foto. An event without a photo
    // gives an empty path, and nothing is opened.
    connect(btnExibir, &QPushButton::clicked, this, [this] {
        const QModelIndex i = dbgEventos->currentIndex();
        if (!i.isValid())
            return;
        guard(QStringLiteral("Erro ao exibir a foto.\r\nErro: "), [&] {
            const QString a = arquivoFotoAcesso(Modelo->Linha(i.row()).CODIGO);
            if (!a.isEmpty())
                QDesktopServices::openUrl(QUrl::fromLocalFile(a));
        });
    });
    connect(btnSalvarFoto, &QPushButton::clicked, this, [this] { salva(); });
    // Does nothing unless both services are registered. The contact is found by the access
    // detail's reference and shown only when found.
    connect(btnDetalhes, &QPushButton::clicked, this, [this] {
        const QModelIndex i = dbgEventos->currentIndex();
        const TServicosRegistros& r = Servicos().Registros;
        if (!i.isValid() || !r.LocalizaContatoAcesso || !r.MostraContato)
            return;
        const TDetalheAcesso d = DetalheAcesso(Modelo->Linha(i.row()));
        if (const auto contato = r.LocalizaContatoAcesso(d.Referencia))
            r.MostraContato(*contato, false);
    });
}

void TfrmAcessos::AtualizaEventos()
{
    // The list shows access kinds only, on a copy: the shared filter keeps the
    // kind choices of the events window.
    TRConfEventos f = filtro();
    f.ExibirPontos = f.ExibirRondas = f.ExibirConsumos = f.ExibirPortas = f.ExibirAlerta = f.ExibirAlarme = false;
    f.SalvarDiscagem = false;
    f.ExibirAcessos = true;
    // With the database closed the model is closed, so the list empties instead of failing.
    if (!BancoAberto()) {
        Modelo->Fecha();
        return;
    }
    guard(QStringLiteral("Erro ao abrir lista de eventos.\r\nErro: "), [&] { Modelo->Abre(f); });
}

void TfrmAcessos::MostraLinha()
{
    const QModelIndex i = dbgEventos->currentIndex();
    // Cleared first, so a row without a photo, or a failed load, never leaves an earlier picture
    // behind for salva to write.
    Foto = QPixmap();
    if (!i.isValid()) {
        for (QLineEdit* e : {edbRamal, edbAutorizador, edbNumero, edbData, edbHora, eNome})
            e->clear();
        btnDetalhes->setEnabled(false);
        imgFoto->setPixmap(Foto);
        return;
    }
    const TLinhaEvento& l = Modelo->Linha(i.row());
    guard(QString(), [&] {
        const TDetalheAcesso d = DetalheAcesso(l);
        btnDetalhes->setEnabled(d.Detalhes);
        // When the event has details, the detail code replaces the raw number.
        edbNumero->setText(d.Detalhes ? d.Codigo : l.NUMERO);
        eNome->setText(d.Nome);
        edbRamal->setText(d.Ramal);
        edbAutorizador->setText(d.Autorizador);
        edbData->setText(l.DATA.toString(QStringLiteral("dd/MM/yyyy")));
        edbHora->setText(l.HORA.toString(QStringLiteral("hh:mm:ss")));
        // The photo is extracted only for rows flagged with one. Any failure here goes to the
        // guard, which has an empty message prefix.
        if (l.TEM_FOTO) {
            const QString a = arquivoFotoAcesso(l.CODIGO);
            if (!a.isEmpty())
                Foto.load(a);
        }
    });
    // Scaled to fit the label while keeping its proportions: 640x480 becomes 320x240, and 800x400
    // becomes 320x160. A null pixmap is passed as is, which clears the label.
    imgFoto->setPixmap(Foto.isNull() ? Foto : Foto.scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmAcessos::showEvent(QShowEvent* e)
{
    TJanelaEventos::showEvent(e);
    // The list is reloaded each time the window is shown, after the extension filter is set up, so
    // the list reflects that filter.
    prendeRamal();
    limitaRamalAoModelo();
    AtualizaEventos();
}

void TfrmAcessos::salva()
{
    // Only a photo loaded by MostraLinha can be saved.
    if (Foto.isNull())
        return;
    QString arquivo = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Imagem(.*jpg) (*.jpg)"));
    if (arquivo.isEmpty())
        return;
    // Appends the extension when ".jpg" appears nowhere in the name: "foto" becomes "foto.jpg",
    // while "a.jpg.bak" is kept as is.
    if (!arquivo.contains(QStringLiteral(".jpg")))
        arquivo += QStringLiteral(".jpg");
    guard(QStringLiteral("Erro ao salvar arquivo *.jpg.\r\nErro: "), [&] {
        // A failed save becomes a VekError, so the guard shows the file name in its message.
        if (!Foto.save(arquivo, "JPG"))
            throw VekError(QStringLiteral("Não foi possível gravar \"%1\".").arg(arquivo));
    });
}
