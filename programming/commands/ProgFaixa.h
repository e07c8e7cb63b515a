#pragma once
#include "programming/commands/ComandosRamais.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>

// "Programar Ramais Iguais ao Ramal Atual": the extensions ticked in Selecao
// take the whole record of extension Origem, and the 30 extension builders
// are queued for each of them, in order. Progresso (when given) is told each
// step's position 0-99; the pace between extensions is the caller's.
void RealizaProgFaixa(TContextoComandos& C, const TComandosRamais& Ramais, quint16 Origem,
                      const std::array<bool, Pabx::Ramais>& Selecao,
                      const std::function<void(int Posicao)>& Progresso = {});

// The builders a copied extension gets, in the order they are queued.
extern const std::array<ComandoRamal, 30> ComandosFaixa;

// The same copy at its fixed pace, driven by a timer so that the window
// stays responsive: for each extension of the live count n, the progress
// "Programando..." at i × 100 / n, a pause of 2000 / n ms, then the copy
// when the extension is ticked; at the end the progress closes. A cancelled
// picker (nothing ticked) still shows and closes the progress.
class TProgFaixa : public QObject {
    Q_OBJECT
public:
    struct Servicos {
        std::function<void(const QString& Texto, int Percentual)> MostraProgresso;
        std::function<void()> FechaProgresso;
    };

    TProgFaixa(TContextoComandos& C, TComandosRamais Ramais, Servicos S, QObject* Pai = nullptr);

    // Starts a run; one already running is stopped first.
    void Inicia(quint16 Origem, const std::array<bool, Pabx::Ramais>& Selecao);
    void Para();
    bool Executando() const { return timer_.isActive(); }
    // The pause between extensions, 2000 / n ms.
    int Intervalo() const { return timer_.interval(); }

signals:
    void Concluido();

private:
    void Passo();
    void Encerra();

    TContextoComandos& c_;
    TComandosRamais ramais_;
    Servicos s_;
    QTimer timer_;
    std::optional<TRRamal> origem_;
    std::array<bool, Pabx::Ramais> selecao_{};
    int n_ = 0;
    int i_ = 0;
};
