#pragma once
#include "programming/ui/PaginaProgramacao.h"

#include <array>

class QFrame;

// "Capacidade": the boards of a rack model, position by position. Boards
// are added after the last one and removed from the last one backwards, and
// the board counts of the working copy follow every key.
class TPaginaCapacidade : public TPaginaProgramacao {
    Q_OBJECT
public:
    static constexpr int Posicoes = 20;

    TPaginaCapacidade(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    std::array<QLineEdit*, Posicoes> ePosicoes{};
    std::array<QFrame*, Posicoes> pnPosicoes{};
    std::array<QFrame*, 3> bvBastidores{};
    QPushButton* sbtnCapacidadeProgramar;
    QPushButton* sbtnLimpar;
    QPushButton* sbtnCapacidadeCancelar;

    // A key typed into position k (0-19); false when it is dropped.
    bool Tecla(int Posicao, QChar Tecla);
    // The digits of the positions up to the first empty one.
    QString TextoRack() const;

signals:
    // "Programar" queued the layout; "Cancelar" put the live boards back.
    void Programado();
    void Cancelado();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    int visiveis() const;
    static QString Cor(int Tipo);
};
