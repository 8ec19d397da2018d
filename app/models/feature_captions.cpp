/*
 * Holds the bilingual captions of five chip-feature windows as constant tables of key, English
 * text and Chinese text, and hands each table out through its accessor. A dotted key such as
 * "ecc.enable" groups the choices of one control under a common prefix. Several entries are
 * identical in both languages, so those labels look the same whichever language is set.
 */
#include "app/models/feature_captions.h"

namespace vnt {
namespace {

// Register editor: title and bit labels, the two warnings shown before writing, the default value,
// the expand and collapse texts of the register view, the bit value picker, and OK and Cancel.
constexpr caption register_editor[] = {
    {"title", {"Config Option", "配置"}},
    {"bits", {"Bits", "Bits"}},
    {"note1", {"Note1:'Security Register' Cannot be changed once write ", "注1:'安全寄存器' 一但写入不可更改 "}},
    {"note2",
     {"Note2:be sure to read the latest manual before choosing",
      "注2: 写入之前一定要看最新的说明书,我们未必有厂家更的快"}},
    {"default", {"Default Velue", "默认值"}},
    {"ok", {"OK", "确认"}},
    {"cancel", {"Cancel", "取消"}},
    {"expand", {"Show register", "展开寄存器"}},
    {"collapse", {"Hide register", "收起寄存器"}},
    {"picker", {"Bit value", "位的值"}},
};

// Serial-number settings. The range entries are display texts only: step 0001-255, start address
// 0000-FFFFFFFF in hex and quantity 0000-999999 in decimal. The example entries show the byte
// order: in 4-byte mode 0x12345678 is stored low byte first, as 78 56 34 12. The "columns" line
// heads eight byte columns, 00 to 07.
constexpr caption serial_number[] = {
    {"title", {"Serial Number", "滚动码设置"}},
    {"enable", {"SerialNum Enable", "滚动码开关"}},
    {"width", {"byteSize:", "字节宽度:"}},
    {"address", {"Start Address (Hex):", "开始地址(十六进制):"}},
    {"step", {"Step (dec):", "步长(十进制):"}},
    {"quantity", {"Product Qty (dec):", "生产数量 (十进制):"}},
    {"step_range", {"0001-255", "0001-255"}},
    {"address_range", {"0000-FFFFFFFF", "0000-FFFFFFFF"}},
    {"quantity_range", {"0000-999999", "0000-999999"}},
    {"start_value", {"Enter Initial Value(Hex) Example：01 08 0F A5", "输入初始值(十六进制) 例如：01 08 0F A5"}},
    {"columns", {"  Address:  00  01   02  03  04   05  06  07", "  Address:  00  01   02  03  04   05  06  07"}},
    {"row_address", {"Row address", "行地址"}},
    {"byte", {"Byte", "字节"}},
    {"example", {"Example:", "示例:"}},
    {"format", {"FORMAT : Addr(1->16) = Low->High byte", "格式: 地址(1->16)= 低->高字节"}},
    {"example_bytes", {"4Byte Mode: [0x78] [0x56] [0x34] [0x12]", "4字节模式: [0x78] [0x56] [0x34] [0x12]"}},
    {"example_value", {"DATA(Hex) =  0x12345678", "数据(十六进制) =  0x12345678"}},
    {"messages", {"Messages", "信息"}},
    {"ok", {"OK", "OK"}},
    {"cancel", {"Cancel", "Cancel"}},
};

// UID encryption window: mode and algorithm options, UID and key byte counts, data storage
// address, the lock, read UID and output controls, and the help button.
constexpr caption uid_encryption[] = {
    {"title", {"UIDsecureEncryption", "Uid安全加密"}},
    {"note", {"UID Security Encryption - VNT561 Only", "说明:uid安全加密功能只能用于VNT561"}},
    {"mode", {"Mode(Encryption Algorithm)", "模式(加密算法)"}},
    {"disable", {"Disable(Off)", "禁止(关闭)"}},
    {"enable", {"Enable", "开启"}},
    {"options", {"Algorithm Option", "算法选项"}},
    {"algorithm", {"Algorithm", "算法"}},
    {"uid_count", {"UID Data Byte Count", "uid 数据字节数"}},
    {"length", {"Encrypted Data Bytes", "加密数据字节"}},
    {"address", {"Data Storage Start Address", "数据存储开始地址"}},
    {"key", {"Additional(KEY)", "附加(KEY)"}},
    {"key_count", {"Key Input Num", "key输入数量"}},
    {"lock", {"LOCK", "锁住"}},
    {"uid", {"Read UID Number (8/16 Bytes)", "读 Uid 号码(8/16 字节)"}},
    {"output", {"Output Result", "输出结果"}},
    {"read_uid", {"Read Chip UID", "读芯片 UID"}},
    {"default_address", {"default Addr", "默认地址"}},
    {"flash", {"Flash:", "Flash:"}},
    {"security", {"Security Registers:", "Security Registers:"}},
    {"help", {"Help", "帮助(Help)"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

// NAND options: bad-block mode, page size and internal ECC, the bad-block marker, ECC limits and
// what to do on ECC failures, the block area, and the partition table with its five columns. The
// table also covers erase and boot-block checks and the help panel, which help_open and help_close
// toggle. The two help texts separate paragraphs with blank lines ("\n\n").
constexpr caption nand_options[] = {
    {"title", {"Nand Flash Options", "Nand Flash 选项"}},
    {"bad_block", {"Bad Block Managenent", "坏块处理方式"}},
    {"mode.skip", {"Skip IB", "Skip IB"}},
    {"mode.partitions", {"Multiple Partitions (With Skip IB)", "Multiple Partitions (With Skip IB)"}},
    {"page_size", {"Programming Page Size", "烧录页大小"}},
    {"internal_ecc", {"Internal ECC on-chip", "烧录时开启片内ECC"}},
    {"ecc.disable", {"Disable", "Disable"}},
    {"ecc.enable", {"Enable", "Enable"}},
    {"ecc.none", {"<None>", "<None>"}},
    {"marker", {"Bad Block Marker(BBM) ", "坏块标识"}},
    {"marker_location", {"BBM Location:", "标识位置:"}},
    {"marker_byte", {"BBM Byte:", "标识数据:"}},
    {"ecc_frame", {"ECC Frame Size(byte):", "分组长度(bytes):"}},
    {"max_errors", {"Max.bit-errors:", "最大允许错误(bits):"}},
    {"verify_fail", {"ECC Fail when Verify:", "校检时ECC错误:"}},
    {"read_fail", {"ECC Fail when Read:", "读取时ECC错误:"}},
    {"fail.ignore", {"Ingoer and continue", "忽略错误(继续操作)"}},
    {"fail.abort", {"abort", "终止操作"}},
    {"spare", {"Spare Size:", "Spare Size:"}},
    {"block", {"Block Size:", "Block Size:"}},
    {"block_area", {"Programming Block Area", "烧录的区域范围"}},
    {"auto_setting", {"Auto Setting", "Auto Setting"}},
    {"start_block", {"Start Block:", "Start Block:"}},
    {"last_block", {"Last Block:", "Last Block:"}},
    {"block_count", {"Number of Blocks:", "Number of Blocks:"}},
    {"partitions", {"Partitions Table:", "Partitions Table:"}},
    {"column.no", {"NO", "NO"}},
    {"column.start", {"Start Block", "Start Block"}},
    {"column.last", {"Last Block", "Last Block"}},
    {"column.used", {"Used Blocks", "Used Blocks"}},
    {"column.reserved", {"Reserved", "Reserved"}},
    {"add", {"Add", "新建"}},
    {"edit", {"Edit", "编辑"}},
    {"delete", {"Delete", "删除"}},
    {"open", {"Open", "打开"}},
    {"save", {"Save", "保存"}},
    {"open_title", {"open ", "open "}},
    {"save_title", {"Save", "Save"}},
    {"other", {"Other", "其它"}},
    {"erase_area", {"Erase && Blank Check Area:", "Erase && Blank Check Area:"}},
    {"erase.all", {"All Blocks of the device", "所有的块"}},
    {"erase.range", {"Start Block -> Last Block", "指定烧录的区域"}},
    {"ignore_invalid", {"Ignore Invalid block on erase", "Ignore Invalid block on erase"}},
    {"mark_invalid",
     {"Merked as Invalid block when block check fail", "Merked as Invalid block when block check fail"}},
    {"check_boot", {"Check Boot Block", "Check Boot Block"}},
    {"boot_area", {"Boot Block Area", "检查全是有效块的区域(boot block area)"}},
    {"boot_start", {"Start Block:", "Start Block:"}},
    {"boot_count", {"Number of Blocks:", "Number of Blocks:"}},
    {"help_open", {"Help-->>", "帮助-->>"}},
    {"help_close", {"<<--Help", "<<--帮助"}},
    {"help.skip", {"SKIP_IB Mode", "坏块跳过模式"}},
    {"help.other", {"Other", "其它项"}},
    {"help.skip_text",
     {"Skip IB: when the programmer meets an invalid (bad) block, it skips it and writes the data meant for it "
      "into the next good block.\n\nMultiple Partitions (With Skip IB): the chip is divided into up to eight "
      "partitions. Each partition holds its own data and skips bad blocks inside its own range only; the used "
      "blocks must fit between its start block and its last block.",
      "坏块跳过模式: 编程器遇到无效(坏)块时跳过该块, 把该块的数据写入下一个好块。\n\n多分区模式(带坏块跳过): "
      "芯片最多分为八个分区, 每个分区只在自己的范围内跳过坏块; 使用块数必须在开始块与最后一块之间。"}},
    {"help.other_text",
     {"Erase && Blank Check Area: all blocks of the device, or only the programming block area.\n\nIgnore Invalid "
      "block on erase: a block that fails to erase is treated as bad and the job goes on.\n\nCheck Boot Block: the "
      "blocks of the boot block area must all be good, otherwise the chip fails.",
      "擦除与查空区域: 芯片的所有块, 或只是指定烧录的区域。\n\n擦除时忽略无效块: 擦除失败的块当作坏块, "
      "操作继续。\n\n检查 boot block: boot block 区域内的块必须全是有效块, 否则芯片失败。"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

// Partition entry box: title.new and title.edit name the same box when adding or editing a row,
// and dec and hex label the number base of its fields.
constexpr caption partition_entry[] = {
    {"title.new", {"Partition Table New", "分区表 新建"}},
    {"title.edit", {"Partition Table Edit", "分区表 编辑"}},
    {"start", {"Start Block", "开始块"}},
    {"last", {"Last Block", "最后一块"}},
    {"used", {"Used Blocks", "使用块大小"}},
    {"dec", {"DEC", "十进制"}},
    {"hex", {"HEX", "十六进制"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

}  // namespace

// Each accessor returns its whole table; the arrays are namespace-scope constants, so they outlive
// every caller.
caption_table register_editor_captions() { return register_editor; }
caption_table serial_number_captions() { return serial_number; }
caption_table uid_encryption_captions() { return uid_encryption; }
caption_table nand_options_captions() { return nand_options; }
caption_table partition_entry_captions() { return partition_entry; }

}  // namespace vnt
