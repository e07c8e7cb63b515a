#pragma once
#include "reports/ArquivoPaginas.h"
#include "reports/ExportaRelatorio.h"
#include <QDialog>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QComboBox;
class QPagedPaintDevice;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TFolhaRelatorio;

// The preview of a report: its pages a page at a time, zoom, page moves,
// printing and saving. The pages are drawn once into a file of their own and
// read back as they are shown, so a long report costs little memory.
class TfrmPreviewRelatorio : public QDialog {
    Q_OBJECT
public:
    // A report: drawn now (its errors propagate); saving offers its layout's
    // file types.
    TfrmPreviewRelatorio(const TRelatorio& Relatorio, QWidget* parent = nullptr);
    // A saved report (the viewer); throws VekError when the file is not one.
    explicit TfrmPreviewRelatorio(const QString& ArquivoSalvo, QWidget* parent = nullptr);
    ~TfrmPreviewRelatorio() override;

    int PaginaAtual() const { return atual_; }
    int Paginas() const { return paginas_->Paginas(); }
    void MostraPagina(int Indice);
    // Zoom in percent; 0 fits the page's width, -1 the whole page.
    void DefineZoom(int Zoom);
    double Escala() const;

    // Saving and printing without their dialogs (the buttons ask first).
    void SalvaComo(const QString& Arquivo, TFormatoExportacao Formato);
    void Imprime(QPagedPaintDevice& Dispositivo);
    // The print dialog's paper at first: the report's own, turned as its pages are.
    void PreparaImpressora(QPagedPaintDevice& Impressora) const;
    // Shows the preview modally over the whole screen.
    int ExecMaximizado();

    QToolButton* btnPrimeira;
    QToolButton* btnAnterior;
    QToolButton* btnProxima;
    QToolButton* btnUltima;
    QSpinBox* sePagina;
    QLabel* lbPaginas;
    QComboBox* cmbZoom;
    QToolButton* btnImprimir;
    QToolButton* btnSalvar;
    QToolButton* btnFechar;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void monta();
    void atualiza();
    void salvar();
    void imprimir();

    std::optional<TRelatorio> relatorio_;
    QTemporaryDir temporario_;
    QString arquivo_;
    std::unique_ptr<TLePaginas> paginas_;
    QScrollArea* area_ = nullptr;
    TFolhaRelatorio* folha_ = nullptr;
    int atual_ = 0;
    int zoom_ = 0;
};

// Shows a report in the preview, maximised and modal; returns when it closes.
void MostraPreviewRelatorio(const TRelatorio& Relatorio);
