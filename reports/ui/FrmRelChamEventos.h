#pragma once
#include "core/state/ConfEventos.h"
#include "reports/RelatoriosEventos.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Parâmetros -  Relatórios de Eventos": edits the event filter the events
// window shares and runs the event list or the events-per-kind chart.
class TfrmRelChamEventos : public QDialog {
    Q_OBJECT
public:
    TfrmRelChamEventos(const QString& Tipo, TRConfEventos& Filtro, QWidget* parent = nullptr);

    using RotinaRelatorio = std::function<void(const QString& Tipo, const TSqlRelEventos& Consulta)>;
    RotinaRelatorio Rotina;
    static void RotinaDoTipo(const QString& Tipo, const TSqlRelEventos& Consulta);
    // Who asks (today, the right to every extension, the user's extension).
    std::function<TContextoRelEventos()> Contexto;
    // The numbering of the connected PBX; the program's by default.
    std::function<quint16(const QString&)> RamalFisico;
    std::function<bool(quint16)> RamalValido;
    std::function<QString(quint16)> RamalFlexivel;

    // The window's start: the extension field by the rights, then the choices into the filter.
    void Prepara();
    void AtualizaConfEventosClick();
    void AplicaRamal();
    void AplicaAutorizado();
    void Visualizar();
    void Limpar();

    QRadioButton *rbtnDia, *rbtnSemana, *rbtnMes, *rbtnDe;
    QLineEdit *eDe, *eAte;
    QRadioButton *rbCrescente, *rbDecrescente;
    QCheckBox *ckbPonto, *ckbRonda, *ckbAcesso, *ckbConsumo, *ckbAlerta, *ckbAlarme, *ckbPortas;
    QLineEdit* leRamal;
    QCheckBox* ckbNomes;
    QCheckBox* ckbAutorizado;
    QLineEdit* leAutorizado;
    QPushButton *btnVisualizar, *btnLimpar, *btnAjuda, *btnSair;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void validaData(QLineEdit* e, const QString& nome, QString& destino);

    QString tipo_;
    TRConfEventos& filtro_;
    bool ocupado_ = false;
};

// Opens the dialog for a kind ("RelEventos", "GrafEventos") on the program's
// event filter (right 12 first: the refusal is raised).
void MostraParametrosRelEventos(const QString& Tipo);
// The list (right 12; errors propagate), the chart (its own error box) and
// the tag statistics (right 12; errors propagate).
void MostraRelEventos(const TSqlRelEventos& Consulta);
void MostraGraficoEventos(const TSqlRelEventos& Consulta);
void MostraEstatisticaTags();
