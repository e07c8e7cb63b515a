#pragma once
#include <QSet>
#include <QtGlobal>
#include <deque>

// Codes of logged rows the call queue remembers in this run (those a live
// call or a ticket stored or met), oldest first. A call ends within a day of
// the row it could meet: the oldest codes are forgotten long before they
// could matter.
class TLinhasLembradas {
public:
    static constexpr size_t Maximo = 20000;

    void Lembra(qint32 Codigo)
    {
        if (linhas_.contains(Codigo))
            return;
        linhas_.insert(Codigo);
        ordem_.push_back(Codigo);
        while (ordem_.size() > Maximo) {
            linhas_.remove(ordem_.front());
            ordem_.pop_front();
        }
    }
    // A batch that was undone: the row may be gone.
    void Esquece(qint32 Codigo) { linhas_.remove(Codigo); }
    bool Contem(qint32 Codigo) const { return linhas_.contains(Codigo); }
    bool Vazia() const { return linhas_.isEmpty(); }
    // The oldest code remembered (codes grow with the rows).
    qint32 Primeira() const { return ordem_.empty() ? 0 : ordem_.front(); }
    void Limpa()
    {
        linhas_.clear();
        ordem_.clear();
    }

private:
    QSet<qint32> linhas_;
    std::deque<qint32> ordem_;
};
