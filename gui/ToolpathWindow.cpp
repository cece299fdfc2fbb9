#include "ToolpathWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "QtText.h"

namespace {

constexpr int DesignedWidth = 900, DesignedHeight = 620;

QString Number(double value, int decimals = 3) { return QString::number(value, 'f', decimals); }

QString ExtentText(const AxisExtent& extent) {
    if (!extent.Known) return QStringLiteral("—");
    return Number(extent.Min) + QStringLiteral(" … ") + Number(extent.Max) + QStringLiteral("  (") +
           Number(extent.Max - extent.Min) + QLatin1Char(')');
}

// A line of the legend in the colour the view draws it in.
QString LegendEntry(const char* colour, const QString& text) {
    return QStringLiteral("<span style='color:%1'>%2</span>").arg(QLatin1String(colour), text.toHtmlEscaped());
}

QString TimeText(double seconds) {
    const auto whole = static_cast<long long>(std::llround(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ToolpathWindow::ToolpathWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("ToolpathWindow"));
    setWindowTitle(tr("Pelorin - ツールパス"));
    resize(DesignedWidth, DesignedHeight);

    view_ = new ToolpathView(this);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        ToolpathAngle angle;
    } angles[] = {{"btnTop", QT_TR_NOOP("上 (XY)"), ToolpathAngle::Top},
                  {"btnFront", QT_TR_NOOP("正面 (XZ)"), ToolpathAngle::Front},
                  {"btnSide", QT_TR_NOOP("側面 (YZ)"), ToolpathAngle::Side},
                  {"btnIsometric", QT_TR_NOOP("等角"), ToolpathAngle::Isometric}};
    for (const auto& angle : angles) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(angle.name));
        button->setText(tr(angle.caption));
        const ToolpathAngle chosen = angle.angle;
        connect(button, &QToolButton::clicked, view_, [this, chosen] { view_->SetAngle(chosen); });
        buttons->addWidget(button);
    }
    auto* fit = new QToolButton(this);
    fit->setObjectName(QStringLiteral("btnFit"));
    fit->setText(tr("全体"));
    connect(fit, &QToolButton::clicked, view_, &ToolpathView::Fit);
    buttons->addWidget(fit);
    chosen_ = new QLabel(this);
    chosen_->setObjectName(QStringLiteral("lblChosen"));
    buttons->addWidget(chosen_);
    buttons->addStretch();
    auto* legend = new QLabel(LegendEntry("#1e5ac8", tr("━ 元のプログラム")) + QLatin1Char(' ') +
                                  LegendEntry("#787878", tr("┅ 早送り")) + QLatin1Char(' ') +
                                  LegendEntry("#eb7814", tr("━ 変換後 (読み直し)")) + QLatin1Char(' ') +
                                  LegendEntry("#dc141e", tr("○ 拒否・不一致")),
                              this);
    legend->setObjectName(QStringLiteral("lblLegend"));
    buttons->addWidget(legend);

    figures_ = new QWidget(this);
    figures_->setObjectName(QStringLiteral("Figures"));
    auto* grid = new QGridLayout(figures_);
    grid->setColumnStretch(1, 1);
    const struct {
        const char* name;
        const char* caption;
    } figures[] = {{"figExtentX", QT_TR_NOOP("X 範囲")},
                   {"figExtentY", QT_TR_NOOP("Y 範囲")},
                   {"figExtentZ", QT_TR_NOOP("Z 範囲")},
                   {"figRapid", QT_TR_NOOP("早送り長さ")},
                   {"figLinear", QT_TR_NOOP("直線送り長さ")},
                   {"figArc", QT_TR_NOOP("円弧長さ")},
                   {"figTime", QT_TR_NOOP("加工時間 (推定)")},
                   {"figDiameter", QT_TR_NOOP("工具径")},
                   {"figBlocks", QT_TR_NOOP("ブロック")},
                   {"figLines", QT_TR_NOOP("行")},
                   {"figSwitchOver", QT_TR_NOOP("G91 にする行")},
                   {"figStart", QT_TR_NOOP("開始位置")}};
    for (const auto& figure : figures) AddFigure(figure.name, tr(figure.caption));
    auto* counted = new QLabel(figures_);
    counted->setObjectName(QStringLiteral("figCountedFrom"));
    counted->setWordWrap(true);
    grid->addWidget(counted, grid->rowCount(), 0, 1, 2);
    grid->setRowStretch(grid->rowCount(), 1);
    figures_->setMinimumWidth(260);

    auto* body = new QHBoxLayout;
    body->addWidget(view_, 1);
    body->addWidget(figures_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(body, 1);
}

QLabel* ToolpathWindow::AddFigure(const char* name, const QString& caption) {
    auto* grid = static_cast<QGridLayout*>(figures_->layout());
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, figures_);
    label->setObjectName(QLatin1String(name) + QLatin1String("Caption"));
    grid->addWidget(label, row, 0);
    auto* value = new QLabel(figures_);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 1);
    return value;
}

void ToolpathWindow::Show(const ToolpathRecord* record, const ProgramFigures& figures) {
    view_->SetRecord(record);
    ShowFigures(figures);
}

void ToolpathWindow::Clear() {
    Show(nullptr, ProgramFigures());
    chosen_->clear();
}

void ToolpathWindow::ShowChosen(const QString& text) { chosen_->setText(text); }

void ToolpathWindow::ShowFigures(const ProgramFigures& f) {
    auto set = [this](const char* name, const QString& text) {
        figures_->findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
    };
    set("figExtentX", ExtentText(f.X));
    set("figExtentY", ExtentText(f.Y));
    set("figExtentZ", ExtentText(f.Z));
    set("figRapid", Number(f.RapidLength));
    set("figLinear", Number(f.LinearLength));
    set("figArc", Number(f.ArcLength));
    set("figTime", TimeText(f.Seconds));
    set("figDiameter", f.ToolDiameter > 0 ? Number(f.ToolDiameter) : QStringLiteral("—"));
    set("figBlocks", QString::number(f.Blocks));
    set("figLines", QString::number(f.Lines));
    set("figSwitchOver", f.SwitchOverLine > 0 ? QString::number(f.SwitchOverLine) : QStringLiteral("—"));
    set("figStart", f.StartX.empty() ? QStringLiteral("—")
                                     : ToQString(f.StartX) + QLatin1Char(' ') + ToQString(f.StartY) + QLatin1Char(' ') +
                                           ToQString(f.StartZ));
    // The block model starts its extents, lengths and times over at a tool change.
    set("figCountedFrom", f.CountedFrom > 0
                              ? tr("範囲・長さ・時間は %1 行目の工具交換からの値です。").arg(f.CountedFrom)
                              : QString());
}
