#pragma once
#include "programming/ui/PaginaProgramacao.h"

#include <array>

class QToolButton;

// "Interfones/Porteiros": the interphones' ring, actuation and schedules,
// and one door phone at a time.
class TPaginaInterfones : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaInterfones(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QComboBox* cmbInterfoneVolume;
    QComboBox* cmbInterfoneAcionamento;
    // Lock, password 1, password 2.
    std::array<QComboBox*, 3> cmbHorarios{};
    std::array<QLineEdit*, 3> eHorariosInicial{};
    std::array<QLineEdit*, 3> eHorariosFinal{};
    // Their "Inicial:" and "Final:" labels, enabled with them.
    std::array<QLabel*, 3> lbHorariosInicial{};
    std::array<QLabel*, 3> lbHorariosFinal{};

    // The door phone in view, 0-39 (kept while the program runs).
    static int PorteiroAtual;
    QLineEdit* lePorteiro;
    QToolButton* udNavegPorteirosAnterior;
    QToolButton* udNavegPorteirosProximo;
    QLineEdit* leRamalPorteiro;
    QLineEdit* leBloco;
    QComboBox* cmbModoFech1;
    QComboBox* cmbModoFech2;
    QComboBox* cmbModoBotoeira;
    QLineEdit* leTempoFech1;
    QLineEdit* leTempoFech2;

    void udNavegPorteirosClick(bool Proximo);
    // The operator extension's terminal command (the display texts go by it).
    std::function<bool(quint8 Acao, const QString& Digitos)> ComandoTerminal;
    void Navega(bool Proximo) override { udNavegPorteirosClick(Proximo); }

signals:
    // The door phone in view changed (the RFID page shows it too).
    void PorteiroAlterado();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MostraInterfone();
    void MostraPorteiro();
};
