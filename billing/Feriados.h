#pragma once
#include <QDate>
#include <QSet>

// The dates of FERIADOS.
class TListaFeriados {
public:
    bool EhFeriado(const QDate& data) const { return datas_.contains(data); }
    void Adiciona(const QDate& data) { datas_.insert(data); }
    void Limpa() { datas_.clear(); }
    int Count() const { return int(datas_.size()); }

private:
    QSet<QDate> datas_;
};

extern TListaFeriados ListaFeriados;

// Rebuilds the holiday list from FERIADOS. A failure shows "Erro ao carrega
// feriados.\r\nErro: " and the message; the list keeps what was read.
void CarregaFeriados();
