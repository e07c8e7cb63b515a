#pragma once
#include <QChar>
#include <QObject>
#include <functional>

class QWidget;

// Drops the typed characters a key filter refuses (the filters of Util.h
// answer QChar() for a dropped key), as the fields of these windows do.
class TFiltroTeclas : public QObject {
    Q_OBJECT
public:
    using Filtro = std::function<QChar(QChar)>;
    // Installs itself on Campo (and is owned by it).
    TFiltroTeclas(QWidget* Campo, Filtro filtro);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Filtro filtro_;
};
