#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorlen {

// What a host gives row text so that wiki links work: the file of a note by its name, and how
// a note's file is opened.
struct WikiNotes {
    std::function<std::optional<QUrl>(const QString&)> resolve;
    std::function<void(const QUrl&)> open;
};

}  // namespace quorlen
