// The configuration record as its exact 2100 bytes, with typed accessors.
//
// ConfigRecord owns the bytes. Its own fields are read and written through
// their descriptors (record_layout in config_record_layout.h, with
// field_access.h), as the configuration screens do; the setters here are
// those the built-in defaults use. Its sub-records (the seven windows and boxes,
// the menu box, the banner) are views into them: a view of a non-const
// record reads and changes the fields in place; a view of a const record
// only reads. Every byte that no accessor touches, including those after a
// text's terminator, stays as loaded. Texts are code page 437 bytes; a record
// slot of N bytes keeps at most N - 1 characters (longer texts are cut).
#pragma once

#include "config_file/config_record_layout.h"
#include "config_file/field_access.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace confman {

using field::ColorPair;

// The six labels of a window or box, in their stored order.
enum class WindowLabel {
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
    TOP_CENTER,
    BOTTOM_CENTER
};

// The seven WindowSettings instances of the record, in their stored order.
enum class WindowId { DISPLAY, QUESTION, ANSWER, FILE_BOX, PROMPT_BOX, EDIT_BOX, CONFIRMATION_BOX };
inline constexpr std::size_t WINDOW_COUNT = 7;

// Where each WindowSettings instance lies in the record, by WindowId.
inline constexpr std::array<RecordField, WINDOW_COUNT> WINDOW_FIELDS{
    record_layout::DISPLAY_WINDOW,  record_layout::QUESTION_WINDOW, record_layout::ANSWER_WINDOW,
    record_layout::FILE_BOX,        record_layout::PROMPT_BOX,      record_layout::EDIT_BOX,
    record_layout::CONFIRMATION_BOX};

namespace detail {

// The record field of label `which` inside a labels block starting at `labels`.
constexpr RecordField labelField(RecordField labels, WindowLabel which) {
    return {labels.offset + static_cast<std::size_t>(which) * LABEL_SLOT_SIZE, LABEL_SLOT_SIZE};
}

// Base of the views: a span of exactly Size bytes, writable when Byte is not const.
template <class Byte, std::size_t Size>
class RecordView {
  public:
    static constexpr bool WRITABLE = !std::is_const_v<Byte>;
    static constexpr std::size_t SIZE = Size;

    explicit RecordView(std::span<Byte, Size> bytes) : bytes_(bytes) {}
    std::span<Byte, Size> bytes() const { return bytes_; }

  protected:
    std::span<Byte, Size> bytes_;
};

} // namespace detail

// The window frame: the first 194 bytes of a WindowSettings record, which the
// banner lays out alike (colours, border type, position, size, labels).
template <class Byte>
class BasicWindowFrame : public detail::RecordView<Byte, window_layout::FRAME_SIZE> {
    using Base = detail::RecordView<Byte, window_layout::FRAME_SIZE>;

  public:
    using Base::Base;
    using Base::WRITABLE;

    // A writable view can be read through a read-only one.
    template <class Other>
    requires(std::is_same_v<const Other, Byte> && !std::is_same_v<Other, Byte>)
        BasicWindowFrame(const BasicWindowFrame<Other>& other)
        : Base(other.bytes()) {}

    std::uint8_t foreColor() const {
        return field::getByte(this->bytes_, window_layout::FORE_COLOR);
    }
    std::uint8_t backColor() const {
        return field::getByte(this->bytes_, window_layout::BACK_COLOR);
    }
    std::uint8_t borderForeColor() const {
        return field::getByte(this->bytes_, window_layout::BORDER_FORE_COLOR);
    }
    std::uint8_t borderBackColor() const {
        return field::getByte(this->bytes_, window_layout::BORDER_BACK_COLOR);
    }
    std::int16_t borderType() const {
        return field::getWord(this->bytes_, window_layout::BORDER_TYPE);
    }
    std::int16_t startRow() const { return field::getWord(this->bytes_, window_layout::START_ROW); }
    std::int16_t startColumn() const {
        return field::getWord(this->bytes_, window_layout::START_COLUMN);
    }
    std::int16_t width() const { return field::getWord(this->bytes_, window_layout::WIDTH); }
    std::int16_t height() const { return field::getWord(this->bytes_, window_layout::HEIGHT); }
    std::string label(WindowLabel which) const {
        return field::getRecordText(this->bytes_, detail::labelField(window_layout::LABELS, which));
    }

    void setForeColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, window_layout::FORE_COLOR, v);
    }
    void setBackColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, window_layout::BACK_COLOR, v);
    }
    void setBorderForeColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, window_layout::BORDER_FORE_COLOR, v);
    }
    void setBorderBackColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, window_layout::BORDER_BACK_COLOR, v);
    }
    void setBorderType(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, window_layout::BORDER_TYPE, v);
    }
    void setStartRow(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, window_layout::START_ROW, v);
    }
    void setStartColumn(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, window_layout::START_COLUMN, v);
    }
    void setWidth(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, window_layout::WIDTH, v);
    }
    void setHeight(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, window_layout::HEIGHT, v);
    }
    // Stores at most 29 characters; true when the whole text fitted.
    bool setLabel(WindowLabel which, std::string_view text) const requires WRITABLE {
        return field::putRecordText(this->bytes_, detail::labelField(window_layout::LABELS, which),
                                    text);
    }
};

// A WindowSettings record (196 bytes): the frame and the scroll buffer size.
template <class Byte>
class BasicWindowSettings : public BasicWindowFrame<Byte> {
    using Frame = BasicWindowFrame<Byte>;

  public:
    static constexpr std::size_t SIZE = window_layout::SIZE;
    using Frame::WRITABLE;

    explicit BasicWindowSettings(std::span<Byte, SIZE> bytes)
        : Frame(bytes.template first<window_layout::FRAME_SIZE>()), all_(bytes) {}
    template <class Other>
    requires(std::is_same_v<const Other, Byte> && !std::is_same_v<Other, Byte>)
        BasicWindowSettings(const BasicWindowSettings<Other>& other)
        : BasicWindowSettings(other.allBytes()) {}

    // All 196 bytes (bytes() of the frame gives the first 194).
    std::span<Byte, SIZE> allBytes() const { return all_; }

    std::int16_t scrollBufferSize() const {
        return field::getWord(all_, window_layout::SCROLL_BUFFER_SIZE);
    }
    void setScrollBufferSize(std::int16_t v) const requires WRITABLE {
        field::putWord(all_, window_layout::SCROLL_BUFFER_SIZE, v);
    }

  private:
    std::span<Byte, SIZE> all_;
};

// The BannerSettings record (198 bytes): the frame and four unused bytes.
template <class Byte>
class BasicBannerSettings : public BasicWindowFrame<Byte> {
    using Frame = BasicWindowFrame<Byte>;

  public:
    static constexpr std::size_t SIZE = banner_layout::SIZE;
    using Frame::WRITABLE;

    explicit BasicBannerSettings(std::span<Byte, SIZE> bytes)
        : Frame(bytes.template first<window_layout::FRAME_SIZE>()) {}
    template <class Other>
    requires(std::is_same_v<const Other, Byte> && !std::is_same_v<Other, Byte>)
        BasicBannerSettings(const BasicBannerSettings<Other>& other)
        : Frame(other.bytes()) {}
};

// The MenuBoxSettings record (202 bytes).
template <class Byte>
class BasicMenuBoxSettings : public detail::RecordView<Byte, menu_box_layout::SIZE> {
    using Base = detail::RecordView<Byte, menu_box_layout::SIZE>;

  public:
    using Base::Base;
    using Base::WRITABLE;

    template <class Other>
    requires(std::is_same_v<const Other, Byte> && !std::is_same_v<Other, Byte>)
        BasicMenuBoxSettings(const BasicMenuBoxSettings<Other>& other)
        : Base(other.bytes()) {}

    std::uint8_t foreColor() const {
        return field::getByte(this->bytes_, menu_box_layout::FORE_COLOR);
    }
    std::uint8_t backColor() const {
        return field::getByte(this->bytes_, menu_box_layout::BACK_COLOR);
    }
    std::uint8_t borderForeColor() const {
        return field::getByte(this->bytes_, menu_box_layout::BORDER_FORE_COLOR);
    }
    std::uint8_t borderBackColor() const {
        return field::getByte(this->bytes_, menu_box_layout::BORDER_BACK_COLOR);
    }
    ColorPair highlightColors() const {
        return field::getColors(this->bytes_, menu_box_layout::HIGHLIGHT_COLORS);
    }
    ColorPair menuLineColors() const {
        return field::getColors(this->bytes_, menu_box_layout::MENU_LINE_COLORS);
    }
    ColorPair menuLineHighlightColors() const {
        return field::getColors(this->bytes_, menu_box_layout::MENU_LINE_HIGHLIGHT_COLORS);
    }
    std::int16_t borderType() const {
        return field::getWord(this->bytes_, menu_box_layout::BORDER_TYPE);
    }
    std::int16_t startRow() const {
        return field::getWord(this->bytes_, menu_box_layout::START_ROW);
    }
    std::int16_t startColumn() const {
        return field::getWord(this->bytes_, menu_box_layout::START_COLUMN);
    }
    std::int16_t width() const { return field::getWord(this->bytes_, menu_box_layout::WIDTH); }
    std::int16_t height() const { return field::getWord(this->bytes_, menu_box_layout::HEIGHT); }
    std::string label(WindowLabel which) const {
        return field::getRecordText(this->bytes_,
                                    detail::labelField(menu_box_layout::LABELS, which));
    }
    std::int16_t scrollBufferSize() const {
        return field::getWord(this->bytes_, menu_box_layout::SCROLL_BUFFER_SIZE);
    }

    void setForeColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, menu_box_layout::FORE_COLOR, v);
    }
    void setBackColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, menu_box_layout::BACK_COLOR, v);
    }
    void setBorderForeColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, menu_box_layout::BORDER_FORE_COLOR, v);
    }
    void setBorderBackColor(std::uint8_t v) const requires WRITABLE {
        field::putByte(this->bytes_, menu_box_layout::BORDER_BACK_COLOR, v);
    }
    void setHighlightColors(ColorPair v) const requires WRITABLE {
        field::putColors(this->bytes_, menu_box_layout::HIGHLIGHT_COLORS, v);
    }
    void setMenuLineColors(ColorPair v) const requires WRITABLE {
        field::putColors(this->bytes_, menu_box_layout::MENU_LINE_COLORS, v);
    }
    void setMenuLineHighlightColors(ColorPair v) const requires WRITABLE {
        field::putColors(this->bytes_, menu_box_layout::MENU_LINE_HIGHLIGHT_COLORS, v);
    }
    void setBorderType(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, menu_box_layout::BORDER_TYPE, v);
    }
    void setStartRow(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, menu_box_layout::START_ROW, v);
    }
    void setStartColumn(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, menu_box_layout::START_COLUMN, v);
    }
    void setWidth(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, menu_box_layout::WIDTH, v);
    }
    void setHeight(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, menu_box_layout::HEIGHT, v);
    }
    // Stores at most 29 characters; true when the whole text fitted.
    bool setLabel(WindowLabel which, std::string_view text) const requires WRITABLE {
        return field::putRecordText(this->bytes_,
                                    detail::labelField(menu_box_layout::LABELS, which), text);
    }
    void setScrollBufferSize(std::int16_t v) const requires WRITABLE {
        field::putWord(this->bytes_, menu_box_layout::SCROLL_BUFFER_SIZE, v);
    }
};

using WindowFrame = BasicWindowFrame<std::uint8_t>;
using ConstWindowFrame = BasicWindowFrame<const std::uint8_t>;
using WindowSettings = BasicWindowSettings<std::uint8_t>;
using ConstWindowSettings = BasicWindowSettings<const std::uint8_t>;
using BannerSettings = BasicBannerSettings<std::uint8_t>;
using ConstBannerSettings = BasicBannerSettings<const std::uint8_t>;
using MenuBoxSettings = BasicMenuBoxSettings<std::uint8_t>;
using ConstMenuBoxSettings = BasicMenuBoxSettings<const std::uint8_t>;

// The whole record. A new record is all zero.
class ConfigRecord {
  public:
    static constexpr std::size_t SIZE = record_layout::SIZE;

    ConfigRecord() = default;
    explicit ConfigRecord(std::span<const std::uint8_t, SIZE> bytes);

    std::span<const std::uint8_t, SIZE> bytes() const { return bytes_; }
    std::span<std::uint8_t, SIZE> bytes() { return bytes_; }

    void setReserved1(std::int16_t v) { setWord(record_layout::RESERVED1, v); }
    void setReserved2(std::int16_t v) { setWord(record_layout::RESERVED2, v); }
    void setPanelsForeColor(std::uint8_t v) { setByte(record_layout::PANELS_FORE_COLOR, v); }
    void setPanelsBackColor(std::uint8_t v) { setByte(record_layout::PANELS_BACK_COLOR, v); }
    void setPanelsBorderForeColor(std::uint8_t v) {
        setByte(record_layout::PANELS_BORDER_FORE_COLOR, v);
    }
    void setPanelsBorderBackColor(std::uint8_t v) {
        setByte(record_layout::PANELS_BORDER_BACK_COLOR, v);
    }
    void setReasoningScrollSize(std::int16_t v) {
        setWord(record_layout::REASONING_SCROLL_SIZE, v);
    }
    void setEventsScrollSize(std::int16_t v) { setWord(record_layout::EVENTS_SCROLL_SIZE, v); }
    void setConclusionScrollSize(std::int16_t v) {
        setWord(record_layout::CONCLUSION_SCROLL_SIZE, v);
    }
    void setOptionsScrollSize(std::int16_t v) { setWord(record_layout::OPTIONS_SCROLL_SIZE, v); }
    void setQuestionTextColors(ColorPair v) { setColors(record_layout::QUESTION_TEXT_COLORS, v); }
    void setAnswerTextColors(ColorPair v) { setColors(record_layout::ANSWER_TEXT_COLORS, v); }
    void setErrorTextColors(ColorPair v) { setColors(record_layout::ERROR_TEXT_COLORS, v); }
    void setExplanationTextColors(ColorPair v) {
        setColors(record_layout::EXPLANATION_TEXT_COLORS, v);
    }
    void setConsultationColors(ColorPair v) { setColors(record_layout::CONSULTATION_COLORS, v); }
    void setConsultationScrollSize(std::int16_t v) {
        setWord(record_layout::CONSULTATION_SCROLL_SIZE, v);
    }
    // The text setters keep at most slot size - 1 characters and return true
    // when the whole text fitted.
    bool setTopLevelPrompt(std::string_view v) {
        return setText(record_layout::TOP_LEVEL_PROMPT, v);
    }
    bool setConsultationPrompt(std::string_view v) {
        return setText(record_layout::CONSULTATION_PROMPT, v);
    }
    bool setMessageLine(std::string_view v) { return setText(record_layout::MESSAGE_LINE, v); }
    void setInterfaceMode(std::int16_t v) { setWord(record_layout::INTERFACE_MODE, v); }
    void setIoFlags(std::uint16_t v) { field::putBits(bytes_, record_layout::IO_FLAGS, v); }

    WindowSettings window(WindowId id) {
        return WindowSettings(sub<window_layout::SIZE>(windowField(id)));
    }
    ConstWindowSettings window(WindowId id) const {
        return ConstWindowSettings(sub<window_layout::SIZE>(windowField(id)));
    }
    WindowSettings displayWindow() { return window(WindowId::DISPLAY); }
    WindowSettings questionWindow() { return window(WindowId::QUESTION); }
    WindowSettings answerWindow() { return window(WindowId::ANSWER); }
    WindowSettings fileBox() { return window(WindowId::FILE_BOX); }
    WindowSettings promptBox() { return window(WindowId::PROMPT_BOX); }
    WindowSettings editBox() { return window(WindowId::EDIT_BOX); }
    WindowSettings confirmationBox() { return window(WindowId::CONFIRMATION_BOX); }
    ConstWindowSettings displayWindow() const { return window(WindowId::DISPLAY); }
    ConstWindowSettings questionWindow() const { return window(WindowId::QUESTION); }
    ConstWindowSettings answerWindow() const { return window(WindowId::ANSWER); }
    ConstWindowSettings fileBox() const { return window(WindowId::FILE_BOX); }
    ConstWindowSettings promptBox() const { return window(WindowId::PROMPT_BOX); }
    ConstWindowSettings editBox() const { return window(WindowId::EDIT_BOX); }
    ConstWindowSettings confirmationBox() const { return window(WindowId::CONFIRMATION_BOX); }

    MenuBoxSettings menuBox() {
        return MenuBoxSettings(sub<menu_box_layout::SIZE>(record_layout::MENU_BOX));
    }
    ConstMenuBoxSettings menuBox() const {
        return ConstMenuBoxSettings(sub<menu_box_layout::SIZE>(record_layout::MENU_BOX));
    }
    BannerSettings banner() {
        return BannerSettings(sub<banner_layout::SIZE>(record_layout::BANNER));
    }
    ConstBannerSettings banner() const {
        return ConstBannerSettings(sub<banner_layout::SIZE>(record_layout::BANNER));
    }

  private:
    static RecordField windowField(WindowId id) {
        return WINDOW_FIELDS[static_cast<std::size_t>(id)];
    }
    template <std::size_t N>
    std::span<std::uint8_t, N> sub(RecordField f) {
        return std::span<std::uint8_t, SIZE>(bytes_).subspan(f.offset).template first<N>();
    }
    template <std::size_t N>
    std::span<const std::uint8_t, N> sub(RecordField f) const {
        return std::span<const std::uint8_t, SIZE>(bytes_).subspan(f.offset).template first<N>();
    }
    void setByte(RecordField f, std::uint8_t v) { field::putByte(bytes_, f, v); }
    void setWord(RecordField f, std::int16_t v) { field::putWord(bytes_, f, v); }
    void setColors(RecordField f, ColorPair v) { field::putColors(bytes_, f, v); }
    bool setText(RecordField f, std::string_view v) { return field::putRecordText(bytes_, f, v); }

    std::array<std::uint8_t, SIZE> bytes_{};
};

} // namespace confman
