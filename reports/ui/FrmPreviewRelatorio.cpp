/*
 * Shows a report's pages one at a time in a modal dialog, with page moves, zoom, printing and
 * saving. A report passed as an object is first written to a signed file in a temporary folder. A
 * saved report is opened from its own file. Either way a TLePaginas reads pages back on demand.
 * monta builds the toolbar and the scroll area and wires each control to MostraPagina, DefineZoom,
 * imprimir or salvar. Page moves and zoom changes set atual_ or zoom_ and call atualiza, which
 * syncs the controls and redraws the single TFolhaRelatorio from the current page at the scale
 * Escala computes.
 */
#include "reports/ui/FrmPreviewRelatorio.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "reports/ChaveRelatorios.h"
#include "reports/PaginasRelatorio.h"
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The page on screen: its recording played into a picture at the preview's
// scale (played straight onto the widget it came out blank).
class TFolhaRelatorio : public QWidget {
public:
    // With opaque painting Qt does not clear the background first, because paintEvent fills its
    // whole rect itself.
    explicit TFolhaRelatorio(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    // Rasterises the page recording once per page change or zoom change. pontos is the page size
    // in points and escala is pixels per point, so a 600×800 pt page at escala 1.5 becomes a
    // 900×1200 image (toSize rounds any fraction).
    void Define(const QPicture& pagina, const QSizeF& pontos, double escala)
    {
        imagem_ = ImagemDaPagina(pagina, pontos, (pontos * escala).toSize());
        // The widget takes exactly the image's size, so the scroll area's scrollbars follow the
        // zoomed page and the area centres it horizontally.
        setFixedSize(imagem_.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // White goes down first, so the sheet still paints opaque while imagem_ is null before the
        // first Define.
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, imagem_);
    }

private:
    QImage imagem_;
};

namespace {
// Gives the combo label for a zoom code: 0 and -1 are the two fitted modes, and any other value is
// a percentage, so 75 gives "75%".
QString textoZoom(int z)
{
    return z == 0 ? QStringLiteral("Largura da página") : z == -1 ? QStringLiteral("Página inteira") : QStringLiteral("%1%").arg(z);
}
}

TfrmPreviewRelatorio::TfrmPreviewRelatorio(const TRelatorio& Relatorio, QWidget* parent)
    : QDialog(parent), relatorio_(Relatorio)
{
    // The QTemporaryDir member is constructed before this body runs. If it failed to create its
    // folder, the dialog throws instead of opening.
    if (!temporario_.isValid())
        throw VekError(QStringLiteral("Não foi possível criar a pasta temporária do relatório."));
    // The drawn pages live inside the temporary folder, which QTemporaryDir removes by default
    // when the dialog is destroyed.
    arquivo_ = temporario_.filePath(QStringLiteral("relatorio.qrp"));
    // Signed with a key of its own, which only this preview holds: a report
    // shows whether or not the database is open; saving signs it again.
    const QByteArray chave = NovaChaveRelatorio();
    GravaRelatorioAssinado(Relatorio, arquivo_, QDateTime::currentDateTime(), chave);
    // The reader gets the fresh key as its whole list of accepted keys, the same key used to sign
    // the file just written.
    paginas_ = std::make_unique<TLePaginas>(arquivo_, QList<QByteArray>{chave});
    monta();
}

TfrmPreviewRelatorio::TfrmPreviewRelatorio(const QString& ArquivoSalvo, QWidget* parent)
    : QDialog(parent), arquivo_(ArquivoSalvo)
{
    // No key list is passed here, so TLePaginas uses its own default. relatorio_ stays empty,
    // which limits the formats salvar and SalvaComo offer later.
    paginas_ = std::make_unique<TLePaginas>(ArquivoSalvo);
    monta();
}

TfrmPreviewRelatorio::~TfrmPreviewRelatorio() = default;

void TfrmPreviewRelatorio::monta()
{
    // A file without a title gets a generic caption.
    setWindowTitle(paginas_->Titulo().isEmpty() ? QStringLiteral("Visualizar") : paginas_->Titulo());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto* barra = new QHBoxLayout;
    // Makes a text-only tool button and appends it to the toolbar, so the order of the calls below
    // is the order of the buttons on screen.
    auto botao = [this, barra](const QString& nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setText(texto);
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->addWidget(b);
        return b;
    };
    btnPrimeira = botao(QStringLiteral("btnPrimeira"), QStringLiteral("|<"), QStringLiteral("Primeira página"));
    btnAnterior = botao(QStringLiteral("btnAnterior"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    sePagina = new QSpinBox(this);
    sePagina->setObjectName(QStringLiteral("sePagina"));
    // The maximum is at least 1, so the spin box keeps a valid range even when the file has no
    // pages.
    sePagina->setRange(1, qMax(1, paginas_->Paginas()));
    barra->addWidget(sePagina);
    lbPaginas = new QLabel(QStringLiteral("de %1").arg(paginas_->Paginas()), this);
    barra->addWidget(lbPaginas);
    btnProxima = botao(QStringLiteral("btnProxima"), QStringLiteral(">"), QStringLiteral("Próxima página"));
    btnUltima = botao(QStringLiteral("btnUltima"), QStringLiteral(">|"), QStringLiteral("Última página"));
    barra->addSpacing(16);
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    // Each item stores its zoom code as item data, which the activated handler reads and
    // DefineZoom searches with findData.
    for (int z : {0, -1, 50, 75, 100, 150, 200})
        cmbZoom->addItem(textoZoom(z), z);
    barra->addWidget(cmbZoom);
    barra->addSpacing(16);
    btnImprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"), QStringLiteral("Imprimir o relatório"));
    btnSalvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"), QStringLiteral("Salvar o relatório em arquivo"));
    barra->addStretch();
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), QStringLiteral("Fechar a visualização"));

    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setBackgroundRole(QPalette::Dark);
    // One sheet widget is reused for every page, and only its image changes.
    folha_ = new TFolhaRelatorio(area_);
    area_->setWidget(folha_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(area_, 1);

    connect(btnPrimeira, &QToolButton::clicked, this, [this] { MostraPagina(0); });
    // Targets such as -1 or Paginas() are allowed here because MostraPagina clamps them.
    connect(btnAnterior, &QToolButton::clicked, this, [this] { MostraPagina(atual_ - 1); });
    connect(btnProxima, &QToolButton::clicked, this, [this] { MostraPagina(atual_ + 1); });
    connect(btnUltima, &QToolButton::clicked, this, [this] { MostraPagina(Paginas() - 1); });
    // The spin box is 1-based and atual_ is 0-based, so 3 on screen is index 2.
    connect(sePagina, &QSpinBox::valueChanged, this, [this](int v) { MostraPagina(v - 1); });
    // activated is emitted only on user choice, not on the setCurrentIndex call inside DefineZoom,
    // so the two do not loop.
    connect(cmbZoom, &QComboBox::activated, this, [this](int i) { DefineZoom(cmbZoom->itemData(i).toInt()); });
    connect(btnImprimir, &QToolButton::clicked, this, [this] { imprimir(); });
    connect(btnSalvar, &QToolButton::clicked, this, [this] { salvar(); });
    connect(btnFechar, &QToolButton::clicked, this, &QDialog::accept);
    resize(900, 700);
    // First draw. For the fitted zooms the viewport has no final size yet, so resizeEvent draws
    // again once the layout has set it.
    atualiza();
}

// Returns pixels per point. At a logical DPI of 96 one point is 96/72≈1.333 px, so 150% gives 2.0.
// In the fitted modes the viewport is first shrunk by 4 px each way. With an 804 px wide viewport
// and a 600 pt page, width fit is 800/600≈1.333. Whole page takes the smaller of that and the
// height ratio.
double TfrmPreviewRelatorio::Escala() const
{
    const QSizeF p = paginas_->Pagina();
    const double pontoTela = logicalDpiX() / 72.0;
    if (zoom_ > 0)
        return pontoTela * zoom_ / 100.0;
    const QSize vista = area_->viewport()->size() - QSize(4, 4);
    const double largura = vista.width() / p.width();
    return zoom_ == 0 ? largura : qMin(largura, vista.height() / p.height());
}

void TfrmPreviewRelatorio::MostraPagina(int Indice)
{
    // Clamped to 0..Paginas()-1. With no pages both ends are 0.
    const int novo = qBound(0, Indice, qMax(0, Paginas() - 1));
    // The redraw is skipped only when the index, the spin box and an already drawn sheet all
    // agree. A zero-width sheet means nothing has been drawn yet, so the first call always goes
    // through.
    if (novo == atual_ && sePagina->value() == novo + 1 && folha_->width() > 0)
        return;
    atual_ = novo;
    atualiza();
}

void TfrmPreviewRelatorio::DefineZoom(int Zoom)
{
    zoom_ = Zoom;
    // A code missing from the combo, such as 120, is still applied. The combo keeps its previous
    // selection.
    const int i = cmbZoom->findData(Zoom);
    if (i >= 0)
        cmbZoom->setCurrentIndex(i);
    atualiza();
}

void TfrmPreviewRelatorio::atualiza()
{
    guard(QStringLiteral("Erro ao mostrar a página do relatório.\r\nErro: "), [this] {
        // Blocks valueChanged so that setting the spin box here does not re-enter MostraPagina.
        const QSignalBlocker b(sePagina);
        sePagina->setValue(atual_ + 1);
        btnPrimeira->setEnabled(atual_ > 0);
        btnAnterior->setEnabled(atual_ > 0);
        // With no pages Paginas()-1 is -1, so the next and last buttons stay disabled. With one
        // page all four buttons are disabled.
        btnProxima->setEnabled(atual_ < Paginas() - 1);
        btnUltima->setEnabled(atual_ < Paginas() - 1);
        // An empty report has nothing to read, so the sheet keeps its current image.
        if (Paginas() > 0)
            folha_->Define(paginas_->Le(atual_), paginas_->Pagina(), Escala());
    });
}

void TfrmPreviewRelatorio::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The fitted zooms follow the scroll area once the layout has sized it.
    if (zoom_ <= 0 && folha_)
        QTimer::singleShot(0, this, [this] { atualiza(); });
}

// Saves without asking. Relatorio copies the pages already drawn. Other formats are rebuilt from
// relatorio_, which only the first constructor sets. A saved file can go only to HTML, and any
// other format throws VekError.
void TfrmPreviewRelatorio::SalvaComo(const QString& Arquivo, TFormatoExportacao Formato)
{
    if (Formato == TFormatoExportacao::Relatorio) {
        // The pages already drawn, as they are, signed with the installation's
        // key; an older file is replaced only once the copy is whole.
        if (QFileInfo(Arquivo) == QFileInfo(arquivo_))
            return;
        paginas_->SalvaAssinado(Arquivo, ChavesDaInstalacao().Assina);
        return;
    }
    if (relatorio_)
        ExportaRelatorio(*relatorio_, Formato, Arquivo, QDateTime::currentDateTime());
    else if (Formato == TFormatoExportacao::Html)
        ExportaPaginasHtml(*paginas_, Arquivo);
    else
        throw VekError(QStringLiteral("Um relatório salvo só pode ser salvo como relatório ou página HTML."));
}

// Prints every page, 0 to Paginas()-1, to any paged device with no dialog.
void TfrmPreviewRelatorio::Imprime(QPagedPaintDevice& Dispositivo)
{
    ImprimePaginas(*paginas_, Dispositivo, 0, Paginas() - 1);
}

void TfrmPreviewRelatorio::PreparaImpressora(QPagedPaintDevice& Impressora) const
{
    const QSizeF pagina = paginas_->Pagina();
    // The page's shape decides the orientation: wider than tall is landscape.
    const bool deitada = pagina.width() > pagina.height();
    // The report's own paper (A4 for lists, Letter for charts), by its name when it has one.
    Impressora.setPageSize(QPageSize(deitada ? pagina.transposed() : pagina, QPageSize::Point, QString(),
                                     QPageSize::FuzzyMatch));
    // The size above is passed in portrait form and the orientation turns it. An 842×595 pt page
    // is given as 595×842 with Landscape.
    Impressora.setPageOrientation(deitada ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TfrmPreviewRelatorio::salvar()
{
    // The formats offered are the layout's export list for a report object, or a fixed list for a
    // saved file.
    const QList<TInfoFormato> formatos =
        relatorio_ ? FormatosDoLayout(relatorio_->Layout.Exportacoes) : FormatosDoRelatorioSalvo();
    QStringList filtros;
    for (const TInfoFormato& f : formatos)
        filtros << f.Filtro;
    // The first filter is preselected, and getSaveFileName writes the user's pick back into
    // filtro.
    QString filtro = filtros.value(0);
    QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Relatório"), QString(),
                                                filtros.join(QStringLiteral(";;")), &filtro);
    if (nome.isEmpty())
        return;
    guard(QStringLiteral("Erro ao salvar o relatório.\r\nErro: "), [&] {
        // The format is chosen from the selected filter's index together with the typed name, and
        // SalvaComo then does the writing.
        const TInfoFormato f = FormatoDoNome(formatos, filtros.indexOf(filtro), nome);
        SalvaComo(nome, f.Formato);
    });
}

void TfrmPreviewRelatorio::imprimir()
{
    // HighResolution makes the printer use its own resolution instead of the screen's.
    QPrinter impressora(QPrinter::HighResolution);
    PreparaImpressora(impressora);
    QPrintDialog dialogo(&impressora, this);
    // The dialog's page numbers are 1-based. The maximum is at least 1 even for an empty report.
    dialogo.setMinMax(1, qMax(1, Paginas()));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    guard(QStringLiteral("Erro ao imprimir o relatório.\r\nErro: "), [&] {
        // Defaults to every page. A From/To range is converted from 1-based, so pages 2 to 4
        // become indexes 1 to 3. Current Page prints only atual_.
        int de = 0, ate = Paginas() - 1;
        if (impressora.printRange() == QPrinter::PageRange) {
            de = impressora.fromPage() - 1;
            ate = impressora.toPage() - 1;
        } else if (impressora.printRange() == QPrinter::CurrentPage) {
            de = ate = atual_;
        }
        ImprimePaginas(*paginas_, impressora, de, ate);
    });
}

int TfrmPreviewRelatorio::ExecMaximizado()
{
    // The screen's free area first: without a window manager to maximise
    // it, the preview would open at its small default size.
    if (const QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    return exec();
}

void MostraPreviewRelatorio(const TRelatorio& Relatorio)
{
    // Built for a report object, so errors in drawing it leave this function before any window
    // appears.
    TfrmPreviewRelatorio preview(Relatorio);
    preview.ExecMaximizado();
}
